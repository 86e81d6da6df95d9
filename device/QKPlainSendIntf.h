#pragma once
// The plain send path beside SendCommand, for the few reads that are not
// configuration records (the clock read of 105): nothing is recorded and a
// replayed file answers nothing. The object that implements the device
// context implements this too; the types find it with a dynamic_cast and send
// nothing without it.

#include <QByteArray>

class TQKPlainSendIntf
{
  public:
    virtual ~TQKPlainSendIntf() = default;
    // The device's lower transaction steps: PendingRequest := the payload's
    // code; the frame to the simulator when it is active; on the port with
    // three tries when it is open; PendingRequest := none. Returns
    // TransferResult (1 = success, the reply is then in LastReply); nothing is
    // sent with neither simulator nor open port.
    virtual int SendPlain(const QByteArray& Payload) = 0;
};
