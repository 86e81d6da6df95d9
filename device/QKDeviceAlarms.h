#pragma once
// The alarms of the device object: the alarm list (the "Alarms" menu and the
// alarm window), the low-battery alarm with its stored limit, and the
// injection sampler's cylinder alarm form. The device owns it
// (TQKDevice::Alarms()).

#include "core/QKFunctions.h"

#include <QString>
#include <QStringList>

class TQKDevice;
class TQKDeviceMenu;

class TQKDeviceAlarms
{
  public:
    explicit TQKDeviceAlarms(TQKDevice& Device) : D(Device) {}
    TQKDeviceAlarms(const TQKDeviceAlarms&) = delete;
    TQKDeviceAlarms& operator=(const TQKDeviceAlarms&) = delete;

    TQKDeviceMenu* AlarmMenu = nullptr;
    // The alarm texts raised in this program run (the alarm window's lines).
    QStringList Texts;
    // A menu item, a line of the alarm window, which is shown.
    void AddAlarm(const QString& Text);
    void ClearMenu();

    double BatteryAlarmLow = 0;
    bool DoBatteryAlarmLow = false;
    // The instrument's stored limit (its battery section of the settings).
    void ReadBatterySettings();
    // The battery options dialog changed them: stored and written at once.
    void SetDoBatteryAlarmLow(bool Value);
    void SetBatteryAlarmLow(double Volts);
    // The next sample has no voltage before it.
    void RestartBatteryWatch() { FFirstBatterySample = true; }
    // One sample's voltage after the previous one's: the alarm once per fall
    // below the limit.
    void CheckBattery(float PrevVoltage, float Voltage, TDateTime Time);

    void ShowTovrAlarm();
    void HideTovrAlarm();

  private:
    QString BatterySection() const;

    TQKDevice& D;
    bool FFirstBatterySample = true;
};
