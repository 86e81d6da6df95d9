#include "link/QKSerialDataOut.h"

#include "core/QKIniFile.h"
#include "link/QKSerial.h"

TQKDataOutTemplate ParseTemplate(const QString& Template)
{
    TQKDataOutTemplate T;
    const QByteArray S = Template.toLatin1();
    bool ValueSeen = false;
    QByteArray* Out = &T.Prefix;
    for (qsizetype I = 0; I < S.size(); ++I) {
        const char C = S[I];
        if (C != '\\') {
            Out->append(C);
            continue;
        }
        if (++I >= S.size())
            break; // a trailing backslash is dropped
        switch (S[I]) {
        case 'r':
            Out->append('\r');
            break;
        case 'n':
            Out->append('\n');
            break;
        case '\\':
            Out->append('\\');
            break;
        case 'd':
            if (ValueSeen) {
                Out->append("\\d");
            } else {
                ValueSeen = true;
                Out = &T.Suffix;
            }
            break;
        default:
            break; // an unknown escape produces nothing
        }
    }
    return T;
}

TQKSerialDataOut::TQKSerialDataOut(TQKIniFile* Ini, const TSerialC* MainSerial)
    : FIni(Ini), FMainSerial(MainSerial), FLink(std::make_unique<TSerialC>())
{
    LoadSettings();
    FLink->SetPort(FPendingPort);
    FLink->Baudrate = FPendingBaud;
    FLink->OnError = [this](TSerialC*, const QString&) { FSaveSettingsPending = true; };
}

TQKSerialDataOut::~TQKSerialDataOut()
{
    if (FSaveSettingsPending)
        SaveSettings();
    FLink->Close();
}

void TQKSerialDataOut::LoadSettings()
{
    if (FIni) {
        FPendingPort = FIni->ReadString(Section, QStringLiteral("Port"), QStringLiteral("COM1"));
        FPendingBaud = FIni->ReadInteger(Section, QStringLiteral("Baudrate"), DefaultBaud);
        FActive = FIni->ReadBool(Section, QStringLiteral("Active"), false);
        FTemplateText = FIni->ReadString(Section, QStringLiteral("SendData"), DefaultTemplate);
    } else {
        FPendingPort.clear();
        FPendingBaud = DefaultBaud;
        FActive = false;
        FTemplateText = DefaultTemplate;
        FSaveSettingsPending = true;
    }
    FTemplate = ParseTemplate(FTemplateText);
}

void TQKSerialDataOut::SaveSettings()
{
    if (!FIni)
        return;
    if (!FLink->PortName().isEmpty())
        FIni->WriteString(Section, QStringLiteral("Port"), FLink->PortName());
    FIni->WriteInteger(Section, QStringLiteral("Baudrate"), FLink->Baudrate);
    FIni->WriteBool(Section, QStringLiteral("Active"), FActive);
    FIni->WriteString(Section, QStringLiteral("SendData"), FTemplateText);
    FSaveSettingsPending = false;
}

void TQKSerialDataOut::ComportChanged()
{
    FLink->Close();
    FLink->SetPort(FPendingPort);
    FLink->Baudrate = FPendingBaud;
    FLink->Open();
    FPortChangePending = false;
}

void TQKSerialDataOut::SetState(int S)
{
    if (S == FState)
        return;
    FState = S;
    if (OnStateChange)
        OnStateChange(this);
}

void TQKSerialDataOut::SendData(const QString& Value)
{
    if (!FActive) {
        SetState(0);
        return;
    }
    if (FPortChangePending)
        ComportChanged();
    if (FLink->PortOpen()) {
        SetState(1);
        FLink->Send(FTemplate.Prefix + Value.toLatin1() + FTemplate.Suffix);
    } else {
        // The next sample sends once the port is open.
        SetState(2);
        FLink->Open();
    }
}

void TQKSerialDataOut::ClosePort()
{
    if (FSaveSettingsPending)
        SaveSettings();
    FLink->Close();
    SetState(0);
}

void TQKSerialDataOut::ShowConfigDialog()
{
    if (!ConfigDialog)
        return;
    FLink->RefreshPortList();
    TQKDataOutConfig C;
    C.Active = FActive;
    C.Ports = FLink->PortList;
    if (FMainSerial && FMainSerial->PortOpen())
        C.Ports.removeAll(FMainSerial->PortName());
    C.BaudRates = FLink->BaudList;
    const QString Port = FPortChangePending ? FPendingPort : FLink->PortName();
    const int Baud = FPortChangePending ? FPendingBaud : FLink->Baudrate;
    // A device path that the system does not list (a pseudo-terminal, a link
    // below /dev/serial/by-id) is shown as stored, so that OK keeps it; the
    // instrument's own port is never offered.
    const bool OwnPort = FMainSerial && FMainSerial->PortOpen() && Port == FMainSerial->PortName();
    C.Port = Port.isEmpty() || OwnPort ? C.Ports.value(0) : Port;
    C.Baud = C.BaudRates.contains(QString::number(Baud)) ? QString::number(Baud) : C.BaudRates.value(0);
    if (ConfigDialog(C)) {
        const int NewBaud = C.Baud.toInt();
        if (FLink->PortOpen()) {
            FPendingPort = C.Port;
            FPendingBaud = NewBaud;
            FPortChangePending = true;
        } else {
            FLink->SetPort(C.Port);
            FLink->Baudrate = NewBaud;
            FPortChangePending = false;
        }
        FActive = C.Active;
    }
    if (!FActive) {
        // Switched off: nothing more goes out, so the port is not held.
        FLink->Close();
        SetState(0);
    }
    FSaveSettingsPending = true;
}
