#pragma once
// The deck unit's dialog: an empty tool window in the dialogs' place, so that
// its row opens and selects like every other row in controlling mode.

#include "base/QKfoControlling.h"

class TQK100;

class TQKfo100Controlling : public TQKfoControlling
{
    Q_OBJECT

  public:
    explicit TQKfo100Controlling(TQK100& AComp);

    TQK100* QK100 = nullptr;
};
