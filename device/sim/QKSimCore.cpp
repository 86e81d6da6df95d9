#include "sim/QKSimCore.h"

#include "comp/QKCommandCodes.h"
#include "sim/QKSimChannels.h"
#include "sim/QKSimFrameData.h"

#include <cmath>
#include <cstring>

namespace {

// replies of the deck unit
constexpr quint8 rcStartData = cmdStartData + 1;
constexpr quint8 rcStopData = cmdEndSession + 1;
constexpr quint8 rcRepeatedFrame = 21;
constexpr quint8 rcIdentify = 1;
constexpr quint16 MaxDeviceAddress = 16;

// device type 15
constexpr quint8 SfTripMotor = 0x01;
constexpr quint8 SfPumpMotor = 0x02;
constexpr quint8 SfSamplerActive = 0x08;
constexpr quint8 SfFlushing = 0x10;
constexpr quint8 SfCylinderAlarm = 0x20;
constexpr quint16 InjectionSampler = 15;

constexpr int MemoryChangedFrame = 5;
constexpr quint8 MeasuringCycleAfterChange = 15;
constexpr double ClockBehindDays = 30.0 / 1440.0;
constexpr qint32 TripStep = 5;
constexpr qint32 PumpStep = 10;
constexpr qint32 PumpFull = 260;
constexpr qint32 VolumeWrap = 65000;

// the bytes of SingleToBE, without a temporary array per value
void AppendSingleBE(QByteArray& B, float X)
{
    quint32 U = 0;
    std::memcpy(&U, &X, sizeof(U));
    for (int Shift = 24; Shift >= 0; Shift -= 8)
        B.append(static_cast<char>(U >> Shift & 0xFF));
}

// made once; every simulator starts from a shared copy
const QMap<quint16, std::vector<float>>& DefaultCoefficients()
{
    static const QMap<quint16, std::vector<float>> Defaults(SimDefaultCoefficients());
    return Defaults;
}

} // namespace

QByteArray SimReplyHead(quint16 Type, quint8 Code)
{
    return WordToBE(Type) + QByteArray(1, static_cast<char>(Code));
}

TQKSimCore::TQKSimCore() : Coefficients(DefaultCoefficients()), SamplerSettings(SimDefaultSamplerSettings())
{
    for (const TCompTypeLayout& L : CompTypeLayouts)
        if (L.Ranges > 0)
            RangeSettings[L.Type] = 1;
    for (quint16 T : {163, 165, 169})
        ProgramStates[T] = 1;
    Times153 = QByteArray("\x12\x00\x0C\x00", 4);
    for (quint16 T : {108, 134, 136})
        VolumeTotals[T] = 0;
}

void TQKSimCore::ApplyConfig(const TQKSimConfig& NewConfig, TDateTime Now)
{
    SimConfig = NewConfig;
    for (const auto& [Type, Value] : SimConfig.FileCoefficients)
        Coefficients[Type] = {Value};
    LastRanges.assign(SimConfig.Comps.size(), 0);
    LastDataFrame.clear();
    BuildCoefBytes();
    quint16 FirstMemory = 0;
    for (quint16 T : SimConfig.SimCompTypes)
        if (TQKSimMemory::IsMemoryType(T)) {
            FirstMemory = T;
            break;
        }
    // a data memory's records are worked out when read, from the state of this moment
    TQKSimMemory::TRecordBuilder Record;
    if (TQKSimMemory::IsDataMemory(FirstMemory))
        Record = TQKSimRecordSnapshot(SimConfig, FrameInputs(), LastRanges);
    Memory.Generate(FirstMemory, SimConfig.SimRecordSize, CoefBytes, Now, std::move(Record));
    for (auto& [T, Total] : VolumeTotals)
        Total = 0;
}

void TQKSimCore::BuildCoefBytes()
{
    CoefBytes.clear();
    for (quint16 T : SimConfig.SimCompTypes) {
        if (T == 162) {
            for (float V : SamplerSettings)
                AppendSingleBE(CoefBytes, V);
            continue;
        }
        const auto It = Coefficients.constFind(T);
        if (It != Coefficients.cend())
            for (float V : *It)
                AppendSingleBE(CoefBytes, V);
    }
}

void TQKSimCore::StartRun(TDateTime Now)
{
    SimClock = Now - ClockBehindDays;
    FrameCount = 0;
    DataRunning = false;
    TripCounter = 0;
    TripPos = static_cast<qint16>(2 * SamplerRange());
    TripTarget = TripPos;
    PumpPos = 0;
    PumpTarget = 0;
    CounterReset = TripReset = PumpReset = CylinderFlag = false;
    MotorPhase = 0;
}

qint32 TQKSimCore::SamplerRange() const
{
    // kept small enough that twice the range and its steps fit a SmallInt
    return static_cast<qint32>(SimNearest(SamplerSettings[2], -16000, 16000));
}

QByteArray TQKSimCore::HandleCommand(const QByteArray& Frame, TDateTime Now)
{
    // length and checksum are dropped unchecked; a payload needs address and code
    if (Frame.size() < 5)
        return {};
    const QByteArray P = Frame.mid(1, Frame.size() - 2);
    const quint16 Address = GetWordBE(P, 1);
    const quint8 Code = GetByte(P, 3);
    QByteArray Reply;
    if (Code == cmdStartData) {
        DataRunning = true;
        Reply = SimReplyHead(0, rcStartData);
    } else if (Code == cmdEndSession) {
        DataRunning = false;
        Reply = SimReplyHead(0, rcStopData);
    } else if (Code == cmdRepeatData) {
        // the instrument answers a repeat request with the last data frame
        Reply = LastDataFrame.isEmpty() ? BuildDataFrame(0, FrameCount, false) : LastDataFrame;
        Reply[2] = static_cast<char>(rcRepeatedFrame);
    } else if (Address == 0 && Code == cmdIdentify) {
        Reply = SimReplyHead(0, rcIdentify) + SimConfig.SimIdent;
    } else if (Address >= 1 && Address <= MaxDeviceAddress && Code == cmdIdentify) {
        Reply = SimConfig.SimAddress + QByteArray(1, static_cast<char>(rcIdentify)) + SimConfig.SimCompList;
    } else if (Address != 0 && SimConfig.SimCompTypes.contains(Address)) {
        Reply = ComponentReply(Address, Code, P, Now);
    }
    return Reply.isEmpty() ? QByteArray() : BuildFrame(Reply);
}

QByteArray TQKSimCore::Tick()
{
    if (!DataRunning)
        return {};
    const quint8 S = NextStatus();
    LastDataFrame = BuildDataFrame(S, FrameCount, true);
    if (SimRecording)
        Memory.AppendRecord(LastDataFrame.mid(SimFrameHeaderBytes, SimConfig.SimRecordSize));
    ++FrameCount;
    return BuildFrame(LastDataFrame);
}

quint8 TQKSimCore::NextStatus()
{
    if (SimConfig.SimDeviceType == InjectionSampler)
        return StatusOfType15();
    quint8 S = msDepthUnitMetres;
    if (SimProgramActive)
        S |= msProgramRunning;
    if (SimRecording)
        S |= msRecording;
    if (FillSpeed != 0)
        S |= msDeviceOn;
    if (ConfigChangePending) {
        ConfigChangePending = false;
        S |= msConfigChanged;
    }
    if (FrameCount == MemoryChangedFrame) {
        S |= msMemoryChanged;
        MeasuringCycle = MeasuringCycleAfterChange;
    }
    // the release of 104 reports its motor until the countdown runs out; the
    // end of a trip leaves the filling's share of the same bit alone
    if (TripCountdown > 1) {
        --TripCountdown;
        S |= msDeviceOn;
    } else if (TripCountdown == 1) {
        if (TripCounter < 0xFF)
            ++TripCounter;
        if (CounterReset) {
            CounterReset = false;
            TripCounter = 0;
        } else if (TripCounter > SimConfig.TripCountMax) {
            TripCounter = SimConfig.TripCountMax;
        }
        TripCountdown = 0;
    }
    return S;
}

quint8 TQKSimCore::StatusOfType15()
{
    quint8 S = 0;
    // the cycle drives the tripping motor to the same target it waits for
    const qint32 Home = 2 * SamplerRange();
    if (MotorPhase >= 1 && MotorPhase <= 6)
        S |= SfFlushing;
    switch (MotorPhase) {
    case 1:
        if (TripPos == Home)
            MotorPhase = 2;
        else
            TripTarget = Home;
        break;
    case 2:
        PumpPos = 0;
        CylinderFlag = true;
        MotorPhase = 3;
        break;
    case 3:
        if (PumpPos == PumpFull)
            MotorPhase = 4;
        else
            PumpTarget = PumpFull;
        break;
    case 4:
        TripTarget = Home - 1;
        MotorPhase = 5;
        break;
    case 5:
        MotorPhase = 6;
        break;
    case 6:
        TripTarget = Home - 2;
        MotorPhase = 7;
        break;
    case 7:
        CylinderFlag = false;
        MotorPhase = 0;
        break;
    default:
        break;
    }
    StepTripMotor(S);
    StepPumpMotor(S);
    if (SimProgramActive)
        S |= SfSamplerActive;
    if (CylinderFlag)
        S |= SfCylinderAlarm;
    return S;
}

void TQKSimCore::StepTripMotor(quint8& S)
{
    if (TripReset) {
        TripReset = false;
        TripTarget = 0;
        TripPos = 0;
        return;
    }
    const qint32 Target = qBound<qint32>(-32768, TripTarget, 32767);
    const qint32 Diff = Target - TripPos;
    if (Diff == 0)
        return;
    if (std::abs(Diff) > TripStep) {
        TripPos = static_cast<qint16>(TripPos + (Diff > 0 ? TripStep : -TripStep));
        S |= SfTripMotor;
    } else {
        TripPos = static_cast<qint16>(Target);
    }
}

void TQKSimCore::StepPumpMotor(quint8& S)
{
    if (PumpReset) {
        PumpReset = false;
        PumpTarget = 0;
        PumpPos = 0;
        CylinderFlag = false;
        return;
    }
    if (PumpPos == PumpTarget)
        return;
    const qint32 Next = PumpPos + PumpStep;
    if (Next < PumpTarget) {
        PumpPos = static_cast<qint16>(Next);
        S |= SfPumpMotor;
    } else {
        PumpPos = static_cast<qint16>(qMin<qint32>(PumpTarget, 32767));
    }
}

void TQKSimCore::AdvanceCounters(qint64 N)
{
    const QVector<quint16>& Listed = SimConfig.SimCompTypes;
    for (auto& [T, Total] : VolumeTotals) {
        if (!Listed.contains(T))
            continue;
        const qint64 B = SimWave(0.8, T == 136 ? 25 : 15, 49, N);
        const qint64 Next = Total + B;
        Total = Next > VolumeWrap ? 0 : static_cast<quint16>(Next);
    }
    if (Listed.contains(130) && FillSpeed != 0) {
        const TQKSimComp* C = SimConfig.FirstWithInfo(130);
        const qint32 Full = 10 * (C ? GetWordBE(C->Info, 2) : 0);
        const qint32 Next = FillLevel + FillSpeed;
        if (FillSpeed > 0 && Next > Full) {
            FillLevel = Full;
            FillSpeed = 0;
        } else if (FillSpeed < 0 && Next < 0) {
            FillLevel = 0;
            FillSpeed = 0;
        } else {
            FillLevel = Next;
        }
    }
}

TQKSimFrameInputs TQKSimCore::FrameInputs() const
{
    return {TripCounter, FillLevel, TripPos, PumpPos, &VolumeTotals, &RangeSettings};
}

QByteArray TQKSimCore::BuildDataFrame(quint8 S, qint64 N, bool Advance)
{
    if (Advance)
        AdvanceCounters(N);
    return SimFramePayload(SimConfig, S, N, FrameInputs(), LastRanges, Advance ? &LastRanges : nullptr);
}
