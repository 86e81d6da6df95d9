// What the programming dialogs ask of the device object.

#include "QKDevice.h"
#include "QKDeviceContextAdapter.h"
#include "core/QKDeviceTypes.h"
#include "files/QKLogNames.h"

QString TQKDeviceContextAdapter::LogFolder() const
{
    // Before the first log of a connection the instrument's online folder.
    if (D.LogFolder.isEmpty())
        return QKLogNames::OnlineFolder(D.DataFolder, D.DeviceName, D.IdentNo);
    return D.LogFolder;
}

QString TQKDeviceContextAdapter::LogFileName() const
{
    return D.LogFileName;
}

QString TQKDeviceContextAdapter::DeviceName() const
{
    return D.DeviceName;
}

QString TQKDeviceContextAdapter::DeviceLongName() const
{
    return DeviceTypeRow(D.DeviceType).LongName;
}

void TQKDeviceContextAdapter::PrintSchedule(int RowCount)
{
    D.Reports().PrintSchedule(RowCount);
}

QString TQKDeviceContextAdapter::ListFileProposal() const
{
    return D.Reports().ListFileProposal();
}

bool TQKDeviceContextAdapter::SaveListToFile(const QStringList& Lines, const QString& FileName)
{
    if (TQKDeviceReports::SaveLinesToFile(Lines, FileName))
        return true;
    D.ReportFileMessage(QStringLiteral("Cannot create file \"%1\".").arg(FileName));
    return false;
}
