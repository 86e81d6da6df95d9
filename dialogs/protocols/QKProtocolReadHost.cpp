/*
 * Passes commands, replies and the connection state straight through to the device context, which
 * must outlive the host.
 */
#include "protocols/QKProtocolReadHost.h"

#include "comp/QKDeviceContext.h"

int TQKProtocolReadHost::SendCommand(const QByteArray& Payload)
{
    return Device.SendCommand(Payload);
}

QByteArray TQKProtocolReadHost::LastReply() const
{
    return Device.LastReply();
}

bool TQKProtocolReadHost::DeviceConnected() const
{
    return Device.DeviceConnected();
}
