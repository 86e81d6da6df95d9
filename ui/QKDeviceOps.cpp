#include "QKDeviceOps.h"

#include "QKDevice.h"

// The session, file and view operations of the device object are forwarded
// one to one. Those the device does not provide yet do nothing here.

void TQKDeviceOps::ConnectUntilConfigured()
{
    FDevice.ConnectUntilConfigured();
}

void TQKDeviceOps::StopSession() {}

bool TQKDeviceOps::StartSimulation()
{
    return false;
}

bool TQKDeviceOps::OpenLogFile(const QString& FileName)
{
    Q_UNUSED(FileName);
    return false;
}

bool TQKDeviceOps::SaveManipulatedFile()
{
    return true;
}

void TQKDeviceOps::CloseLogFile() {}

void TQKDeviceOps::EnterControllingMode() {}

void TQKDeviceOps::LeaveControllingMode(quint8 ViewNr)
{
    Q_UNUSED(ViewNr);
}

void TQKDeviceOps::SwitchView(quint8 ViewNr)
{
    Q_UNUSED(ViewNr);
}

void TQKDeviceOps::ZoomChartToAll() {}

void TQKDeviceOps::Disconnect() {}
