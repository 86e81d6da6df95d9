#pragma once
// The dialogs of the injection sampler (motors 157, valve 158, programs
// 159-161, settings 162) as their components see them: the device's status
// flags, the active state of a program, and the motor positions.

#include <QtGlobal>

class TQKSamplerForm
{
  public:
    virtual ~TQKSamplerForm() = default;
    // The device's status flags changed.
    virtual void StatusChanged(quint8 Status) {}
    // 160: the program became inactive (true) or active.
    virtual void SwitchActiveInactive(bool Inactive) {}
    // 158: the motors' newest positions.
    virtual void MotorPosChanged(qint16 TripPos, qint16 PumpPos) {}
};
