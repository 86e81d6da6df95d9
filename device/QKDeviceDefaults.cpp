// Default bodies of the device's view operations; the view code replaces
// them with its own definitions.

#include "QKDevice.h"

#include "interfaces/QKControllingFormIntf.h"
#include "interfaces/QKForm.h"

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

void TQKDevice::ShowBatteryOptions() {}

void TQKDevice::RefreshCals()
{
    if (auto* F = dynamic_cast<TQKControllingFormIntf*>(CurrentForm))
        F->RefreshCals();
}

void TQKDevice::EnableControllingButtons()
{
    // The dialog's send controls follow the connection.
    if (auto* F = dynamic_cast<TQKControllingFormIntf*>(CurrentForm))
        F->BuEnabled(true);
}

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

bool TQKDevice::Confirm(const QString& Question)
{
    Q_UNUSED(Question);
    return false;
}
