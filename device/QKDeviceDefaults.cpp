// Default bodies of the device's view operations; the view code replaces
// them with its own definitions.

#include "QKDevice.h"

// ---------------- views ----------------

void TQKDevice::SwitchView(quint8 ViewNr)
{
    View = ViewNr;
    if (OnViewChanged)
        OnViewChanged(ViewNr);
}

void TQKDevice::EnterControllingMode()
{
    ControllingMode = true;
    SwitchView(3);
}

void TQKDevice::TearDownView() {}

void TQKDevice::SetComponentsCaption(const QString& Caption)
{
    Q_UNUSED(Caption);
}

void TQKDevice::ShowComponentWindows() {}

void TQKDevice::HideComponentWindows() {}

void TQKDevice::UpdateViewAfterSample() {}

void TQKDevice::ClearViewSeries() {}

void TQKDevice::RestartViewAfterConfigChange() {}

void TQKDevice::ViewAfterSessionStop() {}

void TQKDevice::ShowAlarmWindow(const QString& Text)
{
    Q_UNUSED(Text);
}

void TQKDevice::FreeAlarmWindow() {}

void TQKDevice::RefreshCals() {}

void TQKDevice::EnableControllingButtons() {}

void TQKDevice::SetColorPanel(int Color)
{
    Q_UNUSED(Color);
}

void TQKDevice::SelectTimeGraphChannel() {}

void TQKDevice::SelectPressureGraphChannel() {}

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
