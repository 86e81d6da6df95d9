#pragma once
// The net/bottle release: "ACTION", a half step and the counter reset, each
// an operation of the component, which keeps the dialog disabled while the
// motor runs.

#include "base/QKfoControlling.h"

class QPushButton;
class TQK104;

class TQKfo104Controlling : public TQKfoControlling
{
    Q_OBJECT

  public:
    explicit TQKfo104Controlling(TQK104& AComp);

    void buActionClick();
    void buHalfStepClick();
    void buResetCounterClick();

    TQK104* QK104 = nullptr;
    QPushButton* buAction = nullptr;
    QPushButton* buHalfStep = nullptr;
    QPushButton* buResetCounter = nullptr;

  protected:
    void EnableCommandControls(bool Enable) override;

  private:
    void RunMotorCommand(void (TQK104::*Operation)());
};
