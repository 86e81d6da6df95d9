#pragma once
// The GPS receiver link of the main window: its own serial port and the NMEA
// decoder, a watch on arriving bytes, the reception state for the LED, the
// "GPSData" window and the session's per-sample fix list.
// States: 0 disconnected, 1 no bytes, 2 bytes but no usable RMC, 3 RMC
// without a fix, 4 valid fix, 5 the window has just shown a new position.

#include "gps/QKGPSDataList.h"

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <atomic>
#include <functional>
#include <memory>

class QTimer;
class TQKGPSDecoder;
class TQKIniFile;
class TSerialC;
class TfoQKGPSData;

// What the port dialog shows and returns.
struct TQKPortChoice
{
    QStringList Ports;
    QString Port;
    QStringList BaudRates;
    QString Baud;
};

class TQKGPS : public QObject
{
    Q_OBJECT

  public:
    static constexpr const char* Section = "GPS";
    static constexpr int DefaultBaud = 4800;

    explicit TQKGPS(QObject* Parent = nullptr);
    ~TQKGPS() override;

    TQKIniFile* IniFile = nullptr; // not owned
    QString LoggingPath;
    TQKGPSDataList GPSData;

    std::function<void()> OnAfterConnect;
    std::function<void()> OnAfterDisconnect;
    std::function<void(TQKGPS* Sender, int State)> OnStateChange;
    // A port that cannot be opened and a refused baud rate are reported here.
    std::function<void(const QString& Text)> ShowMessage;
    // The modal port dialog; true on OK. Tests replace it.
    std::function<bool(TQKPortChoice& Choice)> PortDialog;

    bool Connected() const;
    void ConnectGPS();
    void DisconnectGPS();
    void ShowGPSWindow();
    void ShowPortDialog();
    void SetGPSFormColor(const QColor& Color);
    TDateTime GetTimeOffset() const;
    TSerialC* Link() const { return FLink.get(); }
    TQKGPSDecoder* Decoder() const { return FDecoder.get(); }
    TfoQKGPSData* Window() const;

    void ExtractTrack(const QString& FileName, TDateTime BeginUTC, TDateTime EndUTC);
    bool LoadTrack(const QString& FileName, TDateTime BeginUTC, TDateTime EndUTC);

    // One watch tick (the 1 s timer).
    void TimerTick();

  private:
    void LoadSettings();
    void SaveSettings();
    void DataReceived();
    void DecoderStateChanged(int State);
    void GPSWindowClosed();
    void LinkLost(const QString& Message);
    bool DefaultPortDialog(TQKPortChoice& Choice);

    std::unique_ptr<TSerialC> FLink;
    std::unique_ptr<TQKGPSDecoder> FDecoder;
    QTimer* FTimer = nullptr;
    std::atomic<int> FSilentTicks{0};
    bool FSaveSettingsPending = false;
    // A link was up since the last session track was cut out.
    bool FTrackPending = false;
    QPointer<TfoQKGPSData> FWindow;
    QColor FGPSFormColor;
    int FWindowLeft = 0, FWindowTop = 0;
};
