// What the protocol memory dialogs ask of the device object.

#include "QKDevice.h"
#include "QKDeviceContextAdapter.h"

QByteArray TQKDeviceContextAdapter::ConfigRecords() const
{
    return D.ConfigRecords;
}

bool TQKDeviceContextAdapter::SimulatorActive() const
{
    return D.SimulatorActive();
}

TOpenedProtocolFile TQKDeviceContextAdapter::OpenedProtocolFile() const
{
    return D.OpenedProtocol;
}

void TQKDeviceContextAdapter::PrintProtocol(const QString& TemplateName,
                                            const std::function<void(TdmPrint&)>& Setup)
{
    D.Reports().PrintProtocol(TemplateName, Setup);
}
