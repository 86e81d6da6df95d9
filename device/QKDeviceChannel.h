#pragma once
// What the device object calls on its components and channels. The component
// base classes implement these (or an adapter forwards to them), so the device
// does not depend on their full declarations.

#include <QByteArray>
#include <QString>

class TQKDeviceComponent
{
  public:
    virtual ~TQKDeviceComponent() = default;
    // The components window changed its width.
    virtual void SetCompWidth(int Width) = 0;
};

class TQKDeviceChannel
{
  public:
    virtual ~TQKDeviceChannel() = default;
    // Appends this sample's value decoded from a data-frame payload.
    virtual void DecodeData(const QByteArray& Data) = 0;
    // Recomputes the value of one stored sample from its raw words.
    virtual void Calibrate(int Sample) = 0;
    virtual void BringValueWindowToFront() = 0;
    // Full-scale value and its number pattern (a DecimalFormats entry); used
    // for the pressure channel's line of the info panel.
    virtual double FullScale() const = 0;
    virtual QString NumberFormat() const = 0;
};
