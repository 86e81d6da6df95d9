#pragma once
// The ball valve and the manual flushing cycle of the injection sampler:
// each button starts its action when it may, and stops a running one.

#include "base/QKfoControlling.h"
#include "samplers/QKSamplerForm.h"

class QPushButton;
class TQK158;

class TQKfo158Controlling : public TQKfoControlling, public TQKSamplerForm
{
    Q_OBJECT

  public:
    explicit TQKfo158Controlling(TQK158& AComp);

    void MotorPosChanged(qint16 TripPos, qint16 PumpPos) override;
    void StatusChanged(quint8 Status) override;

    void buCloseBallClick();
    void buOpenBallClick();
    void buManualFlushingClick();

    TQK158* QK158 = nullptr;
    QPushButton* buCloseBall = nullptr;
    QPushButton* buOpenBall = nullptr;
    QPushButton* buManualFlushing = nullptr;
    qint16 LastTripPos = 0x7FFF;
    qint16 LastPumpPos = -1;
    qint16 ClosedPos = 0;
    quint8 LastStatus = 0;
    bool ValveRunning = false, FlushRunning = false;
    bool ButtonsEnabled = false;
    bool CanClose = false, CanOpen = false, CanFlush = false;

  protected:
    void EnableCommandControls(bool Enable) override;

  private:
    void ApplyButtons();
    void RunValveAction(QPushButton* Button, void (TQK158::*Operation)());
};
