#pragma once
// The byte road under the device object. The serial link, the simulator and a
// test's scripted instrument are interchangeable behind it.

#include <QByteArray>

class TQKLink
{
  public:
    virtual ~TQKLink() = default;
    // The link can carry a frame now (port open, simulator active).
    virtual bool LinkOpen() const = 0;
    // Sends one frame; dropped silently when the link is closed.
    virtual void Send(const QByteArray& Frame) = 0;
    // Every byte waiting, without waiting; empty when none or closed. Never throws.
    virtual QByteArray Receive() = 0;
};
