#include "sim/QKSimCore.h"

#include "comp/QKCommandCodes.h"
#include "sim/QKSimChannels.h"

#include <cmath>
#include <numbers>
#include <set>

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
constexpr int HeaderBytes = 5; // address, code, status, battery
constexpr double ClockBehindDays = 30.0 / 1440.0;
constexpr qint32 TripStep = 5;
constexpr qint32 PumpStep = 10;
constexpr qint32 PumpFull = 260;
constexpr qint32 VolumeWrap = 65000;
constexpr qint64 WordMax = 0xFFFF;

quint16 Word(qint64 V)
{
    return static_cast<quint16>(qBound<qint64>(0, V, WordMax));
}

void PutByte(QByteArray& F, int Pos, quint8 B)
{
    if (Pos >= 1 && Pos <= F.size())
        F[Pos - 1] = static_cast<char>(B);
}

void PutWord(QByteArray& F, int Pos, quint16 W)
{
    PutByte(F, Pos, static_cast<quint8>(W >> 8));
    PutByte(F, Pos + 1, static_cast<quint8>(W & 0xFF));
}

void PutBytes(QByteArray& F, int Pos, const QByteArray& B)
{
    for (int K = 0; K < B.size(); ++K)
        PutByte(F, Pos + K, static_cast<quint8>(B[K]));
}

// the raw word of a multi-range fluorometer and the range it was taken in;
// Range 0 means the range byte keeps its previous value
struct TRangedWord
{
    qint64 Value;
    quint8 Range;
};

TRangedWord RangedWord(quint16 Type, quint8 Setting, qint64 V)
{
    const bool FourRanges = Type == 116 || Type == 117;
    const bool Automatic = Setting == 0 && (Type == 115 || FourRanges);
    if (Automatic)
        return V < 6554 ? TRangedWord{10 * V, 1} : TRangedWord{V, 2};
    if (FourRanges) {
        static constexpr qint64 Factor[] = {0, 1000, 100, 10, 1};
        if (Setting >= 1 && Setting <= 4)
            return {Factor[Setting] * V, Setting};
        return {V, 0};
    }
    if (Setting == 1)
        return {10 * V, 1};
    if (Setting == 2)
        return {V, 2};
    return {V, 0};
}

} // namespace

QByteArray SimReplyHead(quint16 Type, quint8 Code)
{
    return WordToBE(Type) + QByteArray(1, static_cast<char>(Code));
}

TQKSimCore::TQKSimCore()
    : Coefficients(SimDefaultCoefficients()), SamplerSettings(SimDefaultSamplerSettings())
{
    for (quint16 T : {115, 116, 117, 142, 143})
        RangeSettings[T] = 1;
    for (quint16 T : {119, 120, 121, 122, 125, 126, 127, 163, 165, 166, 169, 149, 150, 167, 184})
        Schedules[T] = SimDefaultSchedule(T);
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
    Memory.Generate(FirstMemory, SimConfig.SimRecordSize, CoefBytes, Now,
                    [this](qint64 N) { return BuildDataFrame(0, N, false).mid(HeaderBytes); });
    for (auto& [T, Total] : VolumeTotals)
        Total = 0;
}

void TQKSimCore::BuildCoefBytes()
{
    CoefBytes.clear();
    for (quint16 T : SimConfig.SimCompTypes) {
        if (T == 162) {
            for (float V : SamplerSettings)
                CoefBytes += SingleToBE(V);
            continue;
        }
        const auto It = Coefficients.find(T);
        if (It != Coefficients.end())
            for (float V : It->second)
                CoefBytes += SingleToBE(V);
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
        Memory.AppendRecord(LastDataFrame.mid(HeaderBytes, SimConfig.SimRecordSize));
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
    std::set<quint16> Listed(SimConfig.SimCompTypes.begin(), SimConfig.SimCompTypes.end());
    for (auto& [T, Total] : VolumeTotals) {
        if (!Listed.count(T))
            continue;
        const qint64 B = SimWave(0.8, T == 136 ? 25 : 15, 49, N);
        const qint64 Next = Total + B;
        Total = Next > VolumeWrap ? 0 : static_cast<quint16>(Next);
    }
    if (Listed.count(130) && FillSpeed != 0) {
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

QByteArray TQKSimCore::BuildDataFrame(quint8 S, qint64 N, bool Advance)
{
    const qint64 Battery = SimWave(0.8, 15, 5, N) + 80;
    QByteArray F = SimConfig.SimAddress;
    F.append(static_cast<char>(cmdDataFrame));
    F.append(static_cast<char>(S));
    F.append(static_cast<char>(Battery));
    F.append(QByteArray(SimConfig.SimRecordSize, '\0'));
    if (Advance)
        AdvanceCounters(N);
    for (size_t I = 0; I < SimConfig.Comps.size(); ++I)
        WriteComponentData(F, I, N, Advance);
    return F;
}

void TQKSimCore::WriteComponentData(QByteArray& F, size_t Index, qint64 N, bool Advance)
{
    const TQKSimComp& C = SimConfig.Comps[Index];
    if (!C.HasInfo)
        return;
    const int P4 = C.Pos1;
    const int P5 = C.Pos2;
    switch (C.Type) {
    case 104:
        PutByte(F, P4, TripCounter);
        break;
    case 106:
    case 131:
    case 135:
        PutWord(F, P4, Word(SimWave(0.3, -20.2, 22000, N)));
        PutWord(F, P5, 40000);
        break;
    case 107:
        PutByte(F, P4, static_cast<quint8>(SimWave(0.8, 15, 49, N)));
        PutWord(F, P5, Word(SimWave(0.15, 30, 32000, N)));
        break;
    case 108:
    case 134:
    case 136:
        PutByte(F, P4, static_cast<quint8>(SimWave(0.8, C.Type == 136 ? 25 : 15, 49, N)));
        PutWord(F, P5, VolumeTotals[C.Type]);
        break;
    case 109:
        PutByte(F, P4, static_cast<quint8>(SimWave(0.7, 15, 49, N)));
        break;
    case 110:
        PutWord(F, P4, Word(SimWave(1.4, 15, 13000, N)));
        break;
    case 111:
    case 171:
        PutWord(F, P4, Word(SimWave(0.9, 22, 10000, N)));
        break;
    case 112:
    case 137:
    case 147:
        PutWord(F, P4, Word(SimWave(0.2, 12, 30000, N)));
        break;
    case 113:
        PutWord(F, P4, Word(SimWave(0.3, 34, 10000, N)));
        break;
    case 114:
        PutWord(F, P4, Word(SimWave(0.7, 11, 32000, N)));
        break;
    case 115:
    case 116:
    case 117:
    case 142:
    case 143: {
        const TRangedWord R = RangedWord(C.Type, RangeSettings[C.Type], SimWave(0.3, 11, 3000, N));
        const quint8 Range = R.Range != 0 ? R.Range : LastRanges[Index];
        if (Advance)
            LastRanges[Index] = Range;
        PutWord(F, P4, Word(R.Value));
        PutByte(F, P5, Range);
        break;
    }
    case 128:
        PutByte(F, P4, ((N >= 10 && N <= 30) || (N >= 100 && N <= 120)) ? 1 : 0);
        break;
    case 130:
        PutWord(F, P4, Word(FillLevel / 10));
        break;
    case 138: {
        const double Radians = static_cast<double>(N) * 1.4 * std::numbers::pi / 180.0 + 200.0;
        PutBytes(F, P4, SingleToBE(static_cast<float>((std::sin(Radians) + 1.0) * 18.2879)));
        break;
    }
    case 141:
        PutWord(F, P4, Word(SimWave(0.44, 19, 10000, N)));
        break;
    case 144:
    case 154:
        PutWord(F, P4, Word(SimWave(0.15, 7, 15000, N)));
        PutWord(F, P5, 8000);
        break;
    case 151:
        PutWord(F, P4, Word(SimWave(2, 30, 32000, N)));
        PutWord(F, P5, Word(SimWave(6, 50, 32000, N)));
        break;
    case 157:
        PutWord(F, P4, static_cast<quint16>(TripPos));
        PutWord(F, P5, static_cast<quint16>(PumpPos));
        break;
    case 164:
        PutWord(F, P4, Word(SimWave(0.15, 7, 15000, N)));
        PutWord(F, P5, Word(SimWave(0.15, 7, 8000, N)));
        break;
    case 168:
        PutWord(F, P4, Word(SimWave(1.4, 15, 17000, N)));
        break;
    default:
        break;
    }
}
