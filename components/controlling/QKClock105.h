#pragma once
// The instrument's real-time clock (type 105). When it is created it reads the
// instrument clock once and keeps the difference between the computer's clock
// and the instrument's in the device, which the recorded start times use. The
// read is no configuration record: it is a plain command, not recorded, and
// is skipped while a file is replayed, so a replayed file keeps the offset 0.
// Its dialog shows and sets the instrument time.

#include "comp/QKDevCompControlling.h"
#include "core/QKFunctions.h"

#include <functional>

class TQK105 : public TQKDevCompControlling
{
  public:
    static constexpr quint16 Type = 105;
    static constexpr quint16 InjectionSamplerDeviceType = 15;
    // The reply to cmdGetClock: 7 BCD bytes from position 4.
    static constexpr quint8 rcClock = 0x81;
    static constexpr int ClockPos = 4;
    static constexpr int ClockBytes = 7;

    explicit TQK105(TQKDeviceContext& Device);

    // Computer time minus instrument time in days; 0 when they differ by less
    // than one second.
    static TDateTime ClockOffset(TDateTime ComputerNow, TDateTime InstrumentTime);
    // The computer's local time in whole seconds; tests install their own.
    using TNowSource = std::function<TDateTime()>;
    static void SetNowSource(TNowSource Source);
    static TDateTime Now();

    // The device's offset, for the dialog that sets the instrument time (0
    // and ignored on a device that keeps none).
    TDateTime DeviceClockOffset() const;
    void SetDeviceClockOffset(TDateTime Offset);

  private:
    bool IsClockReply(const QByteArray& Reply) const;
    void ReadInstrumentClock();
};
