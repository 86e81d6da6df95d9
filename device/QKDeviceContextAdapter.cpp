#include "QKDeviceContextAdapter.h"

#include "QKDevice.h"
#include "QKDeviceViews.h"
#include "comp/QKControllingFormFactory.h"
#include "comp/QKDevComp.h"
#include "comp/QKDevCompMonitoring.h"
#include "core/QKDeviceTypes.h"

TQKDeviceContextAdapter::TQKDeviceContextAdapter(TQKDevice& Device) : D(Device) {}

int TQKDeviceContextAdapter::SendCommand(const QByteArray& Payload)
{
    return D.SendCommand(Payload);
}

QByteArray TQKDeviceContextAdapter::LastReply() const
{
    return D.LastReply;
}

void TQKDeviceContextAdapter::DebugLog(const QString& Text)
{
    D.DebugLog(Text);
}

TQKIniFile& TQKDeviceContextAdapter::IniFile()
{
    if (D.IniFile)
        return *D.IniFile;
    if (!FNoSettings)
        FNoSettings = std::make_unique<TQKIniFile>(QString());
    return *FNoSettings;
}

quint16 TQKDeviceContextAdapter::IdentNo() const
{
    return D.IdentNo;
}

QString TQKDeviceContextAdapter::IdentStr() const
{
    return D.IdentStr;
}

quint16 TQKDeviceContextAdapter::DeviceType() const
{
    return D.DeviceType;
}

QString TQKDeviceContextAdapter::TripCounterName() const
{
    return DeviceTypeRow(D.DeviceType).TripCounterName;
}

bool TQKDeviceContextAdapter::DeviceConnected() const
{
    return D.DeviceConnected;
}

bool TQKDeviceContextAdapter::Measuring() const
{
    return D.Measuring;
}

bool TQKDeviceContextAdapter::Replaying() const
{
    return D.Replaying;
}

bool TQKDeviceContextAdapter::CalibrationDeferred() const
{
    return D.CalibrationDeferred();
}

bool TQKDeviceContextAdapter::Busy() const
{
    return D.Busy;
}

void TQKDeviceContextAdapter::SetBusy(bool Busy)
{
    D.Busy = Busy;
}

bool TQKDeviceContextAdapter::ControllingMode() const
{
    return D.Views().ControllingMode;
}

quint8 TQKDeviceContextAdapter::View() const
{
    return D.Views().View;
}

int TQKDeviceContextAdapter::SampleCount() const
{
    return D.SampleCount;
}

int TQKDeviceContextAdapter::CursorSample() const
{
    return D.CursorSample;
}

TDateTime TQKDeviceContextAdapter::LastSampleTime() const
{
    return D.LastSampleTime;
}

TQKMessDataList& TQKDeviceContextAdapter::TimeStamps()
{
    return D.TimeStamps;
}

void TQKDeviceContextAdapter::AddRecordSize(int Bytes)
{
    D.RecordSize += Bytes;
}

void TQKDeviceContextAdapter::RecalculateAllSamples()
{
    D.RecalculateAllSamples();
}

void TQKDeviceContextAdapter::AddAlarm(const QString& Text)
{
    D.Alarms().AddAlarm(Text);
}

void TQKDeviceContextAdapter::SetRecalcPending(bool Pending)
{
    D.RecalcPending = Pending;
}

void TQKDeviceContextAdapter::RestartAfterConfigChange()
{
    D.RestartAfterConfigChange();
}

void TQKDeviceContextAdapter::SetFileModified(bool Modified)
{
    D.FileModified = Modified;
}

QList<TQKDevComp*> TQKDeviceContextAdapter::Components() const
{
    return QList<TQKDevComp*>(D.Components.begin(), D.Components.end());
}

TQKDevComp* TQKDeviceContextAdapter::PressureComponent() const
{
    return D.PressureComponent;
}

TQKDevCompMonitoring* TQKDeviceContextAdapter::CurrentChannel() const
{
    return D.CurrentChannel;
}

void TQKDeviceContextAdapter::SetCurrentChannel(TQKDevCompMonitoring* Channel)
{
    D.CurrentChannel = Channel;
}

void TQKDeviceContextAdapter::SelectComponent(TQKDevComp* Component)
{
    // The views keep the selection: the mark, the channel to return to after
    // controlling mode and the diagram window's caption.
    D.Views().SelectComponent(Component);
}

void TQKDeviceContextAdapter::SelectTimeGraphChannel()
{
    D.Views().SelectTimeGraphChannel();
}

void TQKDeviceContextAdapter::SelectPressureGraphChannel()
{
    D.Views().SelectPressureGraphChannel();
}

int TQKDeviceContextAdapter::CompTop() const
{
    return D.CompTop();
}

int TQKDeviceContextAdapter::CompDistance() const
{
    return D.CompDistance;
}

int TQKDeviceContextAdapter::NextRowTop() const
{
    return D.NextRowTop;
}

void TQKDeviceContextAdapter::SetNextRowTop(int Top)
{
    D.NextRowTop = Top;
}

TQKForm* TQKDeviceContextAdapter::CurrentForm() const
{
    return D.CurrentForm;
}

void TQKDeviceContextAdapter::SetCurrentForm(TQKForm* Form)
{
    D.CurrentForm = Form;
}

TQKForm* TQKDeviceContextAdapter::DiagramWindow() const
{
    return D.DiagramForm;
}

void TQKDeviceContextAdapter::SetColorPanel(TColor Color)
{
    D.Views().SetColorPanel(Color);
}

TQKChartIntf* TQKDeviceContextAdapter::Chart() const
{
    return D.ChannelChart;
}

TQKComponentsWindowIntf* TQKDeviceContextAdapter::ComponentsWindow() const
{
    return D.ComponentRows;
}

TQKValueWindowIntf* TQKDeviceContextAdapter::CreateValueWindow()
{
    return D.Views().CreateValueWindow();
}

TQKOptionsFormIntf* TQKDeviceContextAdapter::CreateOptionsForm(const TQKOptionsValues& Values,
                                                               const TQKOptionsCallbacks& Callbacks)
{
    return D.Views().CreateOptionsForm(Values, Callbacks);
}

TQKControllingFormFactory& TQKDeviceContextAdapter::ControllingFormFactory()
{
    return TQKControllingFormFactory::Instance();
}

double TQKDeviceContextAdapter::TotalCurrent() const
{
    return D.TotalCurrent;
}

int TQKDeviceContextAdapter::TripPosition() const
{
    return D.TripPosition;
}

void TQKDeviceContextAdapter::SetTripPosition(int Position)
{
    D.TripPosition = Position;
}

int TQKDeviceContextAdapter::TripPositionCount() const
{
    return D.TripPositionCount;
}

void TQKDeviceContextAdapter::SetTripPositionCount(int Count)
{
    D.TripPositionCount = Count;
}

TQKPressureOutIntf* TQKDeviceContextAdapter::PressureOut() const
{
    return D.GPSDataOut().PressureOut;
}

TQKPressureGraphIntf* TQKDeviceContextAdapter::PressureGraph() const
{
    return D.PressureGraph;
}

void TQKDeviceContextAdapter::UpdateInfoPanel()
{
    D.UpdateInfoPanel();
}

quint8 TQKDeviceContextAdapter::StatusFlags() const
{
    return D.StatusFlags;
}

bool TQKDeviceContextAdapter::Confirm(const QString& Question)
{
    return D.Views().Confirm(Question);
}
