#include "sim/QKSimFrameData.h"

#include "comp/QKCommandCodes.h"
#include "sim/QKSimChannels.h"

#include <cmath>
#include <numbers>

namespace {

constexpr qint64 WordMax = 0xFFFF;

// The simulated Kelidor reports its battery level in the battery byte: in
// every cycle of 16 frames it stands at the full voltage for 11 frames and
// 0.2 V lower for the other 5, and the length of the full part tells the
// level (here 4 of 5). The cycle starts in the lowered part, so that the
// first rise, where the reading of the level begins, comes early.
constexpr quint16 LevelReportingDeviceType = 3;
constexpr qint64 LevelCycle = 16;
constexpr qint64 FullVoltageFrames = 11;
constexpr qint64 LevelCycleStart = FullVoltageFrames;
constexpr quint8 FullVoltage = 90;
constexpr quint8 LoweredVoltage = 88;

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
    const TCompTypeLayout* L = CompTypeLayout(Type);
    const bool FourRanges = L && L->Ranges == 4;
    const bool Automatic = Setting == 0 && L && L->AutoRange;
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

// the simulator keeps every key it reads; a missing one reads 0
template <class TValue> TValue MapValue(const std::map<quint16, TValue>& M, quint16 Key)
{
    const auto It = M.find(Key);
    return It == M.end() ? TValue{} : It->second;
}

// Writes the items of C for sample N into F; the range byte it reported
// (a multi-range fluorometer), else LastRange.
quint8 WriteComponentData(QByteArray& F, const TQKSimComp& C, qint64 N, const TQKSimFrameInputs& In,
                          quint8 LastRange)
{
    if (!C.HasInfo)
        return LastRange;
    const int P4 = C.Pos1;
    const int P5 = C.Pos2;
    switch (C.Type) {
    case 104:
        PutByte(F, P4, In.TripCounter);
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
        PutWord(F, P5, MapValue(*In.VolumeTotals, C.Type));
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
        const TRangedWord R =
            RangedWord(C.Type, MapValue(*In.RangeSettings, C.Type), SimWave(0.3, 11, 3000, N));
        const quint8 Range = R.Range != 0 ? R.Range : LastRange;
        PutWord(F, P4, Word(R.Value));
        PutByte(F, P5, Range);
        return Range;
    }
    case 128:
        PutByte(F, P4, ((N >= 10 && N <= 30) || (N >= 100 && N <= 120)) ? 1 : 0);
        break;
    case 130:
        PutWord(F, P4, Word(In.FillLevel / 10));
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
        PutWord(F, P4, static_cast<quint16>(In.TripPos));
        PutWord(F, P5, static_cast<quint16>(In.PumpPos));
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
    return LastRange;
}

} // namespace

quint8 SimBatteryByte(quint16 DeviceType, qint64 N)
{
    if (DeviceType != LevelReportingDeviceType)
        return static_cast<quint8>(SimWave(0.8, 15, 5, N) + 80);
    const qint64 InCycle = ((N + LevelCycleStart) % LevelCycle + LevelCycle) % LevelCycle;
    return InCycle < FullVoltageFrames ? FullVoltage : LoweredVoltage;
}

QByteArray SimFramePayload(const TQKSimConfig& Config, quint8 S, qint64 N, const TQKSimFrameInputs& In,
                           const std::vector<quint8>& LastRanges, std::vector<quint8>* KeptRanges)
{
    const quint8 Battery = SimBatteryByte(Config.SimDeviceType, N);
    QByteArray F;
    F.reserve(Config.SimAddress.size() + 3 + Config.SimRecordSize);
    F.append(Config.SimAddress);
    F.append(static_cast<char>(cmdDataFrame));
    F.append(static_cast<char>(S));
    F.append(static_cast<char>(Battery));
    F.append(static_cast<qsizetype>(Config.SimRecordSize), '\0');
    for (size_t I = 0; I < Config.Comps.size(); ++I) {
        const quint8 Range = WriteComponentData(F, Config.Comps[I], N, In, LastRanges[I]);
        if (KeptRanges)
            (*KeptRanges)[I] = Range;
    }
    return F;
}

TQKSimRecordSnapshot::TQKSimRecordSnapshot(const TQKSimConfig& Config, const TQKSimFrameInputs& In,
                                           const std::vector<quint8>& LastRanges)
    : Config(Config), Scalars(In), VolumeTotals(*In.VolumeTotals), RangeSettings(*In.RangeSettings),
      LastRanges(LastRanges)
{
}

QByteArray TQKSimRecordSnapshot::operator()(qint64 SampleNo) const
{
    TQKSimFrameInputs In = Scalars;
    In.VolumeTotals = &VolumeTotals;
    In.RangeSettings = &RangeSettings;
    QByteArray F = SimFramePayload(Config, 0, SampleNo, In, LastRanges, nullptr);
    F.remove(0, SimFrameHeaderBytes);
    return F;
}
