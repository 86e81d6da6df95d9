// The main window's GPS link and serial pressure out: their menus, LEDs and
// the session events that cut out and load the session's GPS track.

#include "main/QKMainDevice.h"
#include "main/unMain.h"

#include "controls/QKPanelLed.h"
#include "gps/QKGPS.h"
#include "gps/QKSerialComportConfig.h"
#include "link/QKSerialDataOut.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>

namespace {

struct TGPSStateLook
{
    bool Lit;
    TColor Led; // Windows colour order, as the LEDs take it
    QColor Window;
};

// The LED and the GPS window's colour per reception state.
TGPSStateLook GPSStateLook(int State)
{
    const QColor Face = QColor(240, 240, 240);
    switch (State) {
    case 1:
        return {true, 0x0000FF, QColor(255, 0, 0)};
    case 2:
        return {true, 0x4080FF, QColor(255, 128, 64)};
    case 3:
        return {true, 0x00FFFF, QColor(255, 255, 0)};
    case 4:
        return {true, 0x00FF00, Face};
    default:
        return {false, 0x00FF00, Face};
    }
}

} // namespace

void TfoMain::CreateLinks()
{
    GPSLink = new TQKGPS(this);
    GPSLink->IniFile = FIniFile.get();
    GPSLink->LoggingPath = QDir(FDataFolder).filePath(QStringLiteral("Logfiles/GPS"));
    GPSLink->ShowMessage = [this](const QString& Text) { ShowMessage(Text); };
    QKDevice->GPSData = &GPSLink->GPSData;
    GPSLink->OnAfterConnect = [this] { GPSConnectionChanged(true); };
    GPSLink->OnAfterDisconnect = [this] { GPSConnectionChanged(false); };
    GPSLink->OnStateChange = [this](TQKGPS*, int State) { GPSStateChanged(State); };
    connect(acConnectGPS, &QAction::triggered, GPSLink, &TQKGPS::ConnectGPS);
    connect(acDisconnectGPS, &QAction::triggered, GPSLink, &TQKGPS::DisconnectGPS);
    connect(acShowGPSWindow, &QAction::triggered, GPSLink, &TQKGPS::ShowGPSWindow);
    connect(acGPSComConfig, &QAction::triggered, GPSLink, &TQKGPS::ShowPortDialog);
    GPSConnectionChanged(false);

    QKDevice->GPSDataOut().CreateDataOut();
    QKDevice->GPSDataOut().SerialOut->ConfigDialog = [this](TQKDataOutConfig& C) {
        TfoQKSerialComportConfig D(true, this);
        D.cbActive->setChecked(C.Active);
        D.Fill(C.Ports, C.Port, C.BaudRates, C.Baud);
        if (D.exec() != QDialog::Accepted)
            return false;
        C.Active = D.cbActive->isChecked();
        C.Port = D.cbPort->currentText();
        C.Baud = D.cbBaud->currentText();
        return true;
    };
    QKDevice->GPSDataOut().OnSerialDOStateChange = [this](TQKDevice*, int State) { DataOutLedState(State); };
    connect(acDataOutComConfig, &QAction::triggered, this,
            [this] { QKDevice->GPSDataOut().ShowDataOutConfig(); });
    acDataOutComConfig->setEnabled(true);
}

void TfoMain::GPSConnectionChanged(bool Connected)
{
    acConnectGPS->setEnabled(!Connected);
    acGPSComConfig->setEnabled(!Connected);
    acDisconnectGPS->setEnabled(Connected);
    acShowGPSWindow->setEnabled(true);
}

void TfoMain::GPSStateChanged(int State)
{
    if (State == 5)
        return; // a new position on the window: the LED keeps its state
    const TGPSStateLook Look = GPSStateLook(State);
    GPSLed->SetOnColor(Look.Led);
    GPSLed->SetState(Look.Lit);
    GPSLink->SetGPSFormColor(Look.Window);
    if (State == 4)
        QKDevice->SetGPSTimeOffset(GPSLink->GetTimeOffset());
}

void TfoMain::DataOutLedState(int State)
{
    constexpr TColor clLime = 0x00FF00, clRed = 0x0000FF;
    DataOutLed->SetOnColor(State == 2 ? clRed : clLime);
    DataOutLed->SetState(State != 0);
}

QString TfoMain::SessionTrackFile() const
{
    return QKDevice->LogFolder + QKDevice->LogFileName + QStringLiteral(".qkg");
}
