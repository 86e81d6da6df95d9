// Default bodies of the device's file and view operations; the file and
// view code replace them with their own definitions.

#include "QKDevice.h"

#include "QKLogWriter.h"

// ---------------- files ----------------

void TQKDevice::OpenOnlineLog()
{
    SetSessionStart(NowSeconds());
    BuildConfigRecords();
}

void TQKDevice::WriteSimFile() {}

bool TQKDevice::SimFileKnown() const
{
    return false;
}

void TQKDevice::WriteGapRecord(qint64 LastRxTick, qint64 NowTick, int WrapCount)
{
    LastSampleTime = SessionStart + SampleCount / 86400.0;
    AddGapSamples(static_cast<int>(TQKLogWriter::GapSamples(LastRxTick, NowTick, WrapCount, Interval)));
}

int TQKDevice::AddComment(quint8 Kind, const QString& Text, TDateTime Time)
{
    Q_UNUSED(Kind);
    Q_UNUSED(Text);
    Q_UNUSED(Time);
    return -1;
}

void TQKDevice::EditComment(int Index, const QString& AppendText)
{
    Q_UNUSED(Index);
    Q_UNUSED(AppendText);
}

void TQKDevice::ClearComments() {}

void TQKDevice::CloseLog() {}

void TQKDevice::SetSimulatorActive(bool Active)
{
    Q_UNUSED(Active);
}

// ---------------- views ----------------

void TQKDevice::SetComponentsCaption(const QString& Caption)
{
    Q_UNUSED(Caption);
}

void TQKDevice::HideComponentWindows() {}

void TQKDevice::ShowAlarmWindow(const QString& Text)
{
    Q_UNUSED(Text);
}

void TQKDevice::FreeAlarmWindow() {}

void TQKDevice::RefreshCals() {}

void TQKDevice::EnableControllingButtons() {}

TQKValueWindowIntf* TQKDevice::CreateValueWindow()
{
    return nullptr;
}

TQKOptionsFormIntf* TQKDevice::CreateOptionsForm(const TQKOptionsValues& Values,
                                                 const TQKOptionsCallbacks& Callbacks)
{
    Q_UNUSED(Values);
    Q_UNUSED(Callbacks);
    return nullptr;
}

void TQKDevice::StopReports() {}

void TQKDevice::ClearGPSData() {}

void TQKDevice::CloseDataOut() {}

bool TQKDevice::Confirm(const QString& Question)
{
    Q_UNUSED(Question);
    return false;
}
