#pragma once
// The dialog of the types that only show values: computed channels, the
// flow-out and bottom-alarm channels, the battery. It sends nothing and
// never sets Busy; the component writes its labels.

#include "base/QKDisplayOnlyTypes.h"
#include "base/QKfoControlling.h"

class TQKfoDisplayOnly : public TQKfoControlling
{
    Q_OBJECT

  public:
    TQKfoDisplayOnly(TQKDevComp& AComp, const TQKDisplayOnlyType& Type);
};
