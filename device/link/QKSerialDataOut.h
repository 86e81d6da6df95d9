#pragma once
// The serial pressure out: once per sample the pressure at the cursor goes
// out as one ASCII line ("$PQKIP,73.12" CR LF by default) on a port of its
// own. State 0: inactive, 1: sending, 2: the port could not be opened.

#include "interfaces/QKPressureOutIntf.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class TQKIniFile;
class TSerialC;

// What the configuration dialog shows and returns.
struct TQKDataOutConfig
{
    bool Active = false;
    QStringList Ports;
    QString Port;
    QStringList BaudRates;
    QString Baud;
};

// The template split around "\d": "\r" is CR, "\n" LF, "\\" a backslash,
// any other escaped character and a trailing backslash are dropped; a
// second "\d" is literal text.
struct TQKDataOutTemplate
{
    QByteArray Prefix;
    QByteArray Suffix;
};
TQKDataOutTemplate ParseTemplate(const QString& Template);

class TQKSerialDataOut : public TQKPressureOutIntf
{
  public:
    static constexpr const char* Section = "DataOut";
    static constexpr const char* DefaultTemplate = "$PQKIP,\\d\\r\\n";
    static constexpr int DefaultBaud = 115200;

    // The instrument's own link (only read: its port is not offered).
    TQKSerialDataOut(TQKIniFile* Ini, const TSerialC* MainSerial);
    ~TQKSerialDataOut() override;

    std::function<void(TQKSerialDataOut* Sender)> OnStateChange;
    // The modal dialog; true on OK. Set by the window layer.
    std::function<bool(TQKDataOutConfig& Config)> ConfigDialog;

    int State() const { return FState; }
    bool Active() const { return FActive; }
    const TQKDataOutTemplate& Template() const { return FTemplate; }
    TSerialC& Link() { return *FLink; }

    void SendData(const QString& Value) override;
    void ClosePort();
    void ShowConfigDialog();
    void SaveSettings();

  private:
    void LoadSettings();
    void ComportChanged();
    void SetState(int S);

    TQKIniFile* FIni;
    const TSerialC* FMainSerial;
    std::unique_ptr<TSerialC> FLink;
    int FState = 0;
    bool FActive = false;
    QString FTemplateText;
    TQKDataOutTemplate FTemplate;
    QString FPendingPort;
    int FPendingBaud = DefaultBaud;
    bool FPortChangePending = false;
    bool FSaveSettingsPending = false;
};
