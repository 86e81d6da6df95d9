#pragma once
// The simulated instrument itself, without a thread: it answers command frames
// and produces the data frame of each second. The simulator thread calls it;
// tests call it directly with the times they choose.

#include "core/QKFunctions.h"
#include "sim/QKSimConfig.h"
#include "sim/QKSimDefaults.h"
#include "sim/QKSimFrameData.h"
#include "sim/QKSimMemory.h"

#include <QByteArray>
#include <QMap>
#include <array>
#include <map>
#include <vector>

class TQKSimCore
{
  public:
    TQKSimCore();

    // Takes over what a simulation file supplies; Now is the time of loading
    // (the generated memory contents are dated from it).
    void ApplyConfig(const TQKSimConfig& NewConfig, TDateTime Now);
    const TQKSimConfig& Config() const { return SimConfig; }

    // A new activation: stream stopped, frame count 0, clock 30 minutes behind Now.
    void StartRun(TDateTime Now);

    // Answers one command frame (length byte, payload, checksum); the reply
    // frame, or empty when the instrument would not answer.
    QByteArray HandleCommand(const QByteArray& Frame, TDateTime Now);

    // One second of the schedule: the data frame while the stream runs, else empty.
    QByteArray Tick();

    // The payload of a data frame with status S for sample number N. Advance
    // moves the simulated counters (only the periodic frame does).
    QByteArray BuildDataFrame(quint8 S, qint64 N, bool Advance);

    // --- simulated instrument state, kept from one activation to the next ---
    QByteArray LastDataFrame;
    quint8 TripCountdown = 1;
    quint8 TripCounter = 0;
    bool SimRecording = false;
    bool SimProgramActive = false;
    qint32 FillLevel = 0; // tenths of the reported unit; wide enough for 10 x any full level
    qint32 FillSpeed = 0;
    std::map<quint16, quint16> VolumeTotals; // 108, 134, 136
    qint16 TripPos = 0;
    qint16 PumpPos = 0;
    qint32 TripTarget = 0;
    quint16 PumpTarget = 0;
    QByteArray CoefBytes;

    QMap<quint16, std::vector<float>> Coefficients; // shares the defaults until one changes
    // The next periodic frame reports a configuration change (as after a
    // change made at the instrument itself), once.
    bool ConfigChangePending = false;
    std::map<quint16, quint8> RangeSettings; // 115, 116, 117, 142, 143
    quint8 MeasuringCycle = 20;              // 138
    std::array<float, SimSamplerSettings> SamplerSettings{};
    quint8 SamplerState = 66;                    // 162
    std::map<quint16, TQKSimSchedule> Schedules; // filled in on first use
    quint16 FillTime = 100;                      // 129
    std::array<float, 2> Params129{0.5f, 100.0f};
    quint8 SelectedMember = 1; // 148
    QByteArray Times153;       // BCD hour, minute; binary hour, minute
    float Param159 = 100.0f;
    float Param161 = 10.0f;
    std::array<quint16, 2> Params160{0, 0};
    std::map<quint16, quint8> ProgramStates; // 163, 165, 169
    TQKSimMemory Memory;

    // --- state of one activation (the thread's) ---
    TDateTime SimClock = 0;
    qint32 FrameCount = 0;
    bool DataRunning = false;
    bool CounterReset = false;
    bool TripReset = false;
    bool PumpReset = false;
    quint8 MotorPhase = 0;
    bool CylinderFlag = false;

    // nearest(sampler setting 2): the motor range of device type 15
    qint32 SamplerRange() const;
    // Status byte of the next periodic frame (moves trip, filling and motors).
    quint8 NextStatus();

  private:
    TQKSimConfig SimConfig;
    std::vector<quint8> LastRanges; // per listed component: the range byte keeps its last value

    quint8 StatusOfType15();
    void StepTripMotor(quint8& S);
    void StepPumpMotor(quint8& S);
    void AdvanceCounters(qint64 N);
    TQKSimFrameInputs FrameInputs() const;
    void BuildCoefBytes();

    QByteArray ComponentReply(quint16 Type, quint8 Code, const QByteArray& P, TDateTime Now);
    QByteArray InfoReply(quint16 Type);
    QByteArray CoefficientReply(quint16 Type, quint8 Code, const QByteArray& P);
    QByteArray ChannelActionReply(quint16 Type, quint8 Code, const QByteArray& P);
    QByteArray DataMemoryReply(quint16 Type, quint8 Code, const QByteArray& P, TDateTime Now);
    QByteArray FileMemoryReply(quint8 Code, const QByteArray& P);
    QByteArray ProtocolMemoryReply(quint16 Type, quint8 Code, const QByteArray& P);
    QByteArray ScheduleReply(quint16 Type, quint8 Code, const QByteArray& P);
    QByteArray ProgramReply(quint16 Type, quint8 Code, const QByteArray& P);
    QByteArray SamplerReply(quint16 Type, quint8 Code, const QByteArray& P);
    QByteArray MotorReply(quint16 Type, quint8 Code);
};

// [0][T][code]: the start of every component reply.
QByteArray SimReplyHead(quint16 Type, quint8 Code);
