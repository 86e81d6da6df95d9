#pragma once
// Estimates the battery level (1..5) of an idle instrument from the pattern of
// small steps of the voltage byte that every data frame carries (0.1 V units),
// and gives the voltage to show. Byte fields wrap as bytes.

#include <QString>
#include <QtGlobal>

// What the battery component shows after a sample.
struct TQKBatteryDisplay
{
    bool AkkuVisible = false; // the level is known: the symbol replaces the name
    quint8 AkkuValue = 0;     // level bars
    QString Voltage;          // "0.0"
    QString DebugText;        // the estimator's debug line, when it ran
};

class TQKBatteryEstimator
{
  public:
    static constexpr quint8 MinEstimateByte = 85; // 8.5 V
    static constexpr quint8 MaxEstimateByte = 95; // 9.5 V
    static constexpr quint8 MaxLevel = 5;

    // Every sample: estimates while the device LED is off and the instrument
    // draws current, then sets BatteryVoltage and returns the display.
    TQKBatteryDisplay ShowBattery(quint8 VoltageByte, bool DeviceOn, double TotalCurrent);
    // ShowBattery in two halves, for a replay that shows only its last sample:
    // the sample's estimate (its debug line when it ran), and the display of
    // the state the last sample left, without the debug line.
    QString Estimate(quint8 VoltageByte, bool DeviceOn, double TotalCurrent);
    TQKBatteryDisplay Display();
    void EstimateBatteryLevel(quint8 B);
    void AcceptBatteryLevel(int Level);
    // Rest values (ResetDevice); the voltages stay.
    void Reset();
    // Session stop and a cancelled recovery.
    void ClearPrevVoltage() { PrevBatteryVoltage = 0; }
    // " Akku: B | level | state | steps | span", the debug line of a step.
    QString DebugLine(quint8 B) const;

    // Runtime estimate text for the battery dialog: "~ " + hours, or days
    // above 48 hours; Unit gets "[hours]" or "[days]". No current drawn gives
    // no runtime: empty text and unit.
    static QString RuntimeText(double Capacity, double TotalCurrent, double Fraction, QString* Unit);

    quint8 PrevByte = 0;
    quint8 PrevPrevByte = 0;
    quint8 BatteryState = 3;
    quint8 IdleCount = 0;
    quint8 VoltageCorrection = 0;
    bool EstimatorEnabled = true;
    bool LevelShown = false;
    quint8 StepCount = 0;
    quint8 SpanCount = 0;
    quint8 BatteryLevel = 0;
    quint8 CandidateLevel = 0;
    quint8 CandidateCount = 0;
    bool FirstLevel = true;
    bool LevelKnown = false;
    float BatteryVoltage = 0;
    float PrevBatteryVoltage = 0;

  private:
    // The voltage text of the last sample: the byte seldom changes, and
    // formatting it for every sample of a long replay was most of the battery's time.
    const QString& VoltageText(float Voltage);
    float FTextVoltage = -1;
    QString FVoltageText;

    enum TStep { NoStep, Rise, Fall };
    TStep DetectStep(quint8 B) const;
    void OnRise();
    void OnFall();
    void WithoutStep();
    void Accept();
    void ResetSpan();
    void Up();
    void Down();
    void Idle();
};
