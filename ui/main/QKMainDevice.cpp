#include "main/QKMainDevice.h"

#include "comp/QKDevComp.h"
#include "windows/QKfoAlarm.h"
#include "windows/QKfoBatteryOptions.h"
#include "windows/QKfoComponents.h"
#include "windows/QKfoDiagram.h"
#include "windows/QKfoOptions.h"
#include "windows/QKfoValue.h"

#include <QMessageBox>

TQKMainDevice::TQKMainDevice(QWidget* Owner) : FOwner(Owner)
{
    Views().Screen = this;
    AskYesNo = [this](const QString& Question) {
        return QMessageBox::question(FOwner, QStringLiteral("Velmora"), Question,
                                     QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
    };
}

TQKMainDevice::~TQKMainDevice()
{
    Views().Screen = nullptr;
}

void TQKMainDevice::SetWindows(TQKfoComponents* Components, TQKfoDiagram* Diagram, TQKfoAlarm* Alarm)
{
    FComponents = Components;
    FDiagram = Diagram;
    FAlarm = Alarm;
}

void TQKMainDevice::SetComponentsCaption(const QString& Caption)
{
    if (FComponents)
        FComponents->setWindowTitle(Caption);
}

void TQKMainDevice::ShowComponentWindows()
{
    // The device's views laid out the rows.
    if (FComponents) {
        FComponents->show();
        FComponents->RowPanel()->update();
    }
}

void TQKMainDevice::HideComponentWindows()
{
    if (FComponents)
        FComponents->hide();
    if (FDiagram)
        FDiagram->hide();
}

void TQKMainDevice::ShowAlarmWindow(const QString& Text)
{
    if (FAlarm)
        FAlarm->Alarm(Text);
}

void TQKMainDevice::ShowBatteryOptions()
{
    TQKfoBatteryOptions Dialog(Alarms().DoBatteryAlarmLow, Alarms().BatteryAlarmLow, FOwner);
    Dialog.OnDoAlarmLow = [this](bool V) { Alarms().SetDoBatteryAlarmLow(V); };
    Dialog.OnAlarmLow = [this](double V) { Alarms().SetBatteryAlarmLow(V); };
    Dialog.exec();
}

void TQKMainDevice::SetGPSPanelVisible(bool Visible)
{
    if (FComponents)
        FComponents->SetGPSVisible(Visible);
}

void TQKMainDevice::FreeAlarmWindow()
{
    if (FAlarm)
        FAlarm->ClearAlarms();
}

TQKValueWindowIntf* TQKMainDevice::CreateValueWindow()
{
    auto* W = new TQKfoValue(FOwner);
    W->KeyPreview()->OnKeyDown = [this](int Key, Qt::KeyboardModifiers Shift) { HandleKey(Key, Shift); };
    return W;
}

TQKOptionsFormIntf* TQKMainDevice::CreateOptionsForm(const TQKOptionsValues& Values,
                                                     const TQKOptionsCallbacks& Callbacks)
{
    return new TQKfoOptions(Values, Callbacks, FOwner);
}

bool TQKMainDevice::Confirm(const QString& Question)
{
    return AskYesNo && AskYesNo(Question);
}
