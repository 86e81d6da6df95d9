#pragma once
// Motors 157 of the injection sampler: the positions of the tripping and
// pumping motors from every data frame, and the six manual motor steps of
// its dialog. Each step first shows its motor's flag, then sends.

#include "comp/QKDevCompControlling.h"

class TQK157 : public TQKDevCompControlling
{
  public:
    explicit TQK157(TQKDeviceContext& Device);

    bool QueryConfiguration() override;
    void HandleStatus(const QByteArray& Data) override;
    void RefreshControllingForm() override;
    void StatusFlagsChanged(quint8 OldFlags) override;

    void PumpHalfStep();
    void TripHalfStep();
    void TripStepUp();
    void TripStepDown();
    void ResetTripCounter();
    void ResetPumpCounter();

    quint8 TripRawPos = 0, PumpRawPos = 0;
    qint16 TripMotorPosition = 0;
    quint16 PumpMotorPosition = 0;

  private:
    bool QueryInformation();
    void MotorStep(quint8 Flag, quint8 Code);
    // Sent only while enabled; the result is not evaluated: the flags
    // follow the instrument with the next frames.
    void SendMotorCommand(quint8 Code);
};
