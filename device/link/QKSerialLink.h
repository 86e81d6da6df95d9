#pragma once
// The instrument's serial port as the device object's link.

#include "link/QKLink.h"

class TSerialC;

class TQKSerialLink : public TQKLink
{
  public:
    explicit TQKSerialLink(TSerialC& Serial) : FSerial(Serial) {}
    bool LinkOpen() const override;
    void Send(const QByteArray& Frame) override;
    // A port closed under the reader gives nothing instead of an exception.
    QByteArray Receive() override;

  private:
    TSerialC& FSerial;
};
