// The simulated instrument's answer to every component command.
#include "QKSimCore.h"

#include "QKSimChannels.h"

namespace {

// command codes shared by the components
constexpr quint8 CodeGetInfo = 0x00;
constexpr quint8 CodeGetState = 0x02;
constexpr quint8 CodeGetCoefficient = 0x04;
constexpr quint8 CodeCoefficientReply = 0x05;
constexpr quint8 CodeSetCoefficient = 0x06;
constexpr quint8 CodeSetRange = 0x07;
constexpr quint8 CodeRangeReply = 0x08;
constexpr quint8 CodeGetParameter = 0x09;
constexpr quint8 CodeParameterReply = 0x0A;
constexpr quint8 CodeSetParameter = 0x0B;
constexpr quint8 CodeGetRange = 0x14;
constexpr quint8 CodeSetState = 0x16;
constexpr quint8 CodeGetSamplerSetting = 0x17;
constexpr quint8 CodeSamplerSettingReply = 0x18;
constexpr quint8 CodeSetSamplerSetting = 0x19;
constexpr quint8 CodeInfoReply = 0x01;
constexpr quint8 CodeStateReply = 0x03;
// the type-specific codes 0x80 and above; each is answered with the next code
constexpr quint8 Code80 = 0x80;
constexpr quint8 Code81 = 0x81;
constexpr quint8 Code82 = 0x82;
constexpr quint8 Code83 = 0x83;
constexpr quint8 Code84 = 0x84;
constexpr quint8 Code85 = 0x85;
constexpr quint8 Code86 = 0x86;
constexpr quint8 Code87 = 0x87;
constexpr quint8 Code88 = 0x88;
constexpr quint8 Code8A = 0x8A;

constexpr quint8 ZeroPressureIndex = 6;
constexpr quint8 TripSteps = 3;
constexpr qint32 FillRate = 100;
constexpr qint32 ProgramFillRate = 25;
constexpr quint16 ProtocolRecordCount = 1000;

QByteArray Byte(quint8 B)
{
    return QByteArray(1, static_cast<char>(B));
}

QByteArray Long(qint64 V)
{
    return LongToBE(static_cast<qint32>(qBound<qint64>(0, V, qint64{0x7FFFFFFF})));
}

// an index byte at 4 is there
bool HasIndex(const QByteArray& P)
{
    return P.size() >= 4;
}

// a Single after the index byte, at 5..8
bool HasSingle(const QByteArray& P)
{
    return P.size() >= 8;
}

} // namespace

QByteArray TQKSimCore::ComponentReply(quint16 Type, quint8 Code, const QByteArray& P, TDateTime Now)
{
    if (TQKSimMemory::IsDataMemory(Type))
        return DataMemoryReply(Type, Code, P, Now);
    if (Type == 139)
        return FileMemoryReply(Code, P);
    if (TQKSimMemory::IsProtocolMemory(Type))
        return ProtocolMemoryReply(Type, Code, P);
    if (SimScheduleKind(Type) != TQKSimScheduleKind::None && (Code == CodeGetParameter || Code == CodeSetParameter))
        return ScheduleReply(Type, Code, P);
    if (Code == CodeGetInfo)
        return InfoReply(Type);
    if ((Code == CodeGetCoefficient || Code == CodeSetCoefficient) && Coefficients.count(Type))
        return CoefficientReply(Type, Code, P);
    if (Type == 162)
        return SamplerReply(Type, Code, P);
    if (Type == 157 || Type == 158)
        return MotorReply(Type, Code);
    if (Type == 129 || Type == 148 || Type == 153 || (Type >= 159 && Type <= 161) || Type == 163 ||
        Type == 165 || Type == 166 || Type == 169)
        return ProgramReply(Type, Code, P);
    return ChannelActionReply(Type, Code, P);
}

QByteArray TQKSimCore::InfoReply(quint16 Type)
{
    if (Type == 129)
        return SimReplyHead(Type, CodeInfoReply) + WordToBE(FillTime);
    if (Type == 148) {
        // every information query selects the first member again
        SelectedMember = 1;
        return SimReplyHead(Type, CodeInfoReply) + SimConfig.MemberList;
    }
    const TQKSimChannelRow* Row = FindSimChannel(Type);
    if (!Row)
        return {};
    const TQKSimComp* C = SimConfig.FirstWithInfo(Type);
    QByteArray Data = C ? C->Info.left(Row->InfoLength) : QByteArray();
    Data.append(QByteArray(Row->InfoLength - Data.size(), '\0'));
    return SimReplyHead(Type, CodeInfoReply) + Data;
}

QByteArray TQKSimCore::CoefficientReply(quint16 Type, quint8 Code, const QByteArray& P)
{
    std::vector<float>& Coef = Coefficients[Type];
    // 107 and 108 keep one coefficient and answer for it whatever was asked
    const bool Single = Type == 107 || Type == 108;
    if (!HasIndex(P) || (Code == CodeSetCoefficient && !HasSingle(P)))
        return {};
    const quint8 Index = Single ? 0 : GetByte(P, 4);
    if (!(Index < Coef.size()))
        return {};
    if (Code == CodeSetCoefficient)
        Coef[Index] = GetSingleBE(P, 5);
    return SimReplyHead(Type, CodeCoefficientReply) + Byte(Index) + SingleToBE(Coef[Index]);
}

QByteArray TQKSimCore::ChannelActionReply(quint16 Type, quint8 Code, const QByteArray& P)
{
    switch (Type) {
    case 104:
        if (Code == Code80) {
            TripCountdown = TripSteps;
            return SimReplyHead(Type, Code81);
        }
        if (Code == Code82 || Code == Code84) {
            // the counter becomes 0 on the next second
            TripCountdown = 1;
            CounterReset = true;
            return SimReplyHead(Type, Code + 1);
        }
        return {};
    case 105:
        if (Code == Code80)
            return SimReplyHead(Type, Code81) + DateTimeToBcd7(SimClock);
        if (Code == Code82 && P.size() >= 10) {
            // the simulated clock does not run: it keeps the time it was set to
            SimClock = Bcd7ToDateTime(P, 4);
            return SimReplyHead(Type, Code83) + P.mid(3, 7);
        }
        return {};
    case 106: case 131: case 135:
        if (Code == Code80) {
            // zeroing stores 0.0 as the offset coefficient and reports it
            std::vector<float>& Coef = Coefficients[Type];
            if (ZeroPressureIndex < Coef.size())
                Coef[ZeroPressureIndex] = 0.0f;
            return SimReplyHead(Type, CodeCoefficientReply) + Byte(ZeroPressureIndex) + SingleToBE(0.0f);
        }
        return {};
    case 108: case 134: case 136:
        if (Code == Code80) {
            VolumeTotals[Type] = 0;
            return SimReplyHead(Type, Code81);
        }
        return {};
    case 115: case 116: case 117: case 142: case 143:
        if (Code == CodeSetRange && HasIndex(P))
            RangeSettings[Type] = GetByte(P, 4);
        if (Code == CodeGetRange || (Code == CodeSetRange && HasIndex(P)))
            return SimReplyHead(Type, CodeRangeReply) + Byte(RangeSettings[Type]);
        return {};
    case 130:
        if (Code == Code80 || Code == Code82 || Code == Code84) {
            FillSpeed = Code == Code80 ? FillRate : Code == Code82 ? -FillRate : 0;
            return SimReplyHead(Type, Code + 1);
        }
        return {};
    case 138:
        if (Code == Code82 && HasIndex(P))
            MeasuringCycle = GetByte(P, 4);
        if (Code == Code80 || (Code == Code82 && HasIndex(P)))
            return SimReplyHead(Type, Code81) + Byte(MeasuringCycle);
        return {};
    case 151:
        if (Code == Code80 || Code == Code81) {
            const quint8 Index = Code == Code80 ? 0 : 2;
            return SimReplyHead(Type, CodeCoefficientReply) + Byte(Index) + SingleToBE(Coefficients[Type][Index]);
        }
        return {};
    default:
        return {};
    }
}

QByteArray TQKSimCore::DataMemoryReply(quint16 Type, quint8 Code, const QByteArray& P, TDateTime Now)
{
    TQKSimDataMemory& M = Memory.Data(Type);
    const bool Records = Type == 132 || Type == 133 || Type == 146;
    switch (Code) {
    case CodeGetInfo:
        // the information query of a recording memory switches recording on
        if (Records)
            SimRecording = true;
        return SimReplyHead(Type, CodeInfoReply) + Long(M.Size) + WordToBE(static_cast<quint16>(M.BlockSize));
    case Code80:
        return SimReplyHead(Type, Code81) + Long(M.Used);
    case Code82:
        // answers zero used bytes, yet nothing is cleared
        return SimReplyHead(Type, Code81) + Long(0);
    case Code83: {
        QByteArray Block;
        if (Type == 133 || P.size() < 7)
            return {};
        const quint32 A = static_cast<quint32>(GetLongBE(P, 4));
        if (!Memory.ReadDataBlock(Type, A, Block))
            return {};
        return SimReplyHead(Type, Code84) + P.mid(3, 4) + Block;
    }
    case Code85:
        if (!Records)
            return {};
        if (Type == 132)
            Memory.StartRecording132(SimConfig.SimRecordSize, Now);
        else if (Type == 133)
            Memory.StartRecording133(SimConfig.SimRecordSize);
        SimRecording = true;
        return SimReplyHead(Type, Code86);
    case Code87:
        if (!Records)
            return {};
        SimRecording = false;
        return SimReplyHead(Type, Code88);
    default:
        return {};
    }
}

QByteArray TQKSimCore::FileMemoryReply(quint8 Code, const QByteArray& P)
{
    constexpr quint16 Type = 139;
    switch (Code) {
    case CodeGetInfo:
        return SimReplyHead(Type, CodeInfoReply) + WordToBE(TQKSimMemory::FileCount) +
               WordToBE(TQKSimMemory::FileSize) + WordToBE(TQKSimMemory::BlockSize);
    case Code80:
        Memory.EraseFiles();
        return SimReplyHead(Type, Code81);
    case Code82: {
        if (P.size() < 5)
            return {};
        const quint16 FileNo = GetWordBE(P, 4);
        if (!Memory.EraseFile(FileNo))
            return {};
        return SimReplyHead(Type, Code83) + WordToBE(FileNo);
    }
    case Code84: {
        QByteArray Block;
        if (P.size() < 7 || !Memory.ReadFileBlock(static_cast<quint32>(GetLongBE(P, 4)), Block))
            return {};
        return SimReplyHead(Type, Code85) + P.mid(3, 4) + Block;
    }
    default:
        return {};
    }
}

QByteArray TQKSimCore::ProtocolMemoryReply(quint16 Type, quint8 Code, const QByteArray& P)
{
    switch (Code) {
    case CodeGetInfo:
        return SimReplyHead(Type, CodeInfoReply) + WordToBE(ProtocolRecordCount) +
               WordToBE(static_cast<quint16>(TQKSimMemory::ProtocolRecordSize(Type))) +
               WordToBE(TQKSimMemory::BlockSize);
    case Code80:
        Memory.EraseProtocol(Type);
        return SimReplyHead(Type, Code81);
    case Code84:
        if (P.size() < 7)
            return {};
        return SimReplyHead(Type, Code85) + P.mid(3, 4) +
               Memory.ReadProtocolBlock(Type, static_cast<quint32>(GetLongBE(P, 4)));
    default:
        return {};
    }
}

QByteArray TQKSimCore::ScheduleReply(quint16 Type, quint8 Code, const QByteArray& P)
{
    const TQKSimScheduleKind Kind = SimScheduleKind(Type);
    const int EntryLength = Kind == TQKSimScheduleKind::DateTime ? 7 : Kind == TQKSimScheduleKind::Pressure ? 4 : 3;
    if (!HasIndex(P) || (Code == CodeSetParameter && P.size() < 4 + EntryLength))
        return {};
    const quint8 Index = GetByte(P, 4);
    if (!(Index < SimScheduleEntries))
        return {};
    TQKSimScheduleEntry& E = Schedules[Type][Index];
    if (Code == CodeSetParameter) {
        if (Kind == TQKSimScheduleKind::DateTime)
            E.Time = Bcd7ToDateTime(P, 5);
        else if (Kind == TQKSimScheduleKind::Pressure)
            E.Pressure = GetSingleBE(P, 5);
        else {
            E.Word = GetWordBE(P, 5);
            E.Byte = GetByte(P, 7);
        }
    }
    QByteArray Entry;
    if (Kind == TQKSimScheduleKind::DateTime)
        Entry = DateTimeToBcd7(E.Time);
    else if (Kind == TQKSimScheduleKind::Pressure)
        Entry = SingleToBE(E.Pressure);
    else
        Entry = WordToBE(E.Word) + Byte(E.Byte);
    return SimReplyHead(Type, CodeParameterReply) + Byte(Index) + Entry;
}

QByteArray TQKSimCore::ProgramReply(quint16 Type, quint8 Code, const QByteArray& P)
{
    const bool IsParameter = Code == CodeGetParameter || Code == CodeSetParameter;
    const bool Set = Code == CodeSetParameter;
    if ((Code == Code80 || Code == Code82) && (Type == 129 || (Type >= 159 && Type <= 161) || Type == 166)) {
        SimProgramActive = Code == Code80;
        if (Type == 129)
            FillSpeed = SimProgramActive ? ProgramFillRate : 0;
        return SimReplyHead(Type, Code + 1);
    }
    switch (Type) {
    case 129:
        if (Code == CodeGetState)
            return SimReplyHead(Type, CodeStateReply) + Byte(SimProgramActive ? 1 : 0);
        if (IsParameter && HasIndex(P) && GetByte(P, 4) <= 1 && (!Set || HasSingle(P))) {
            const quint8 I = GetByte(P, 4);
            if (Set)
                Params129[I] = GetSingleBE(P, 5);
            return SimReplyHead(Type, CodeParameterReply) + Byte(I) + SingleToBE(Params129[I]);
        }
        return {};
    case 148:
        if (Code == CodeSetState && HasIndex(P))
            SelectedMember = GetByte(P, 4);
        if (Code == CodeGetState || (Code == CodeSetState && HasIndex(P)))
            return SimReplyHead(Type, CodeStateReply) + Byte(SelectedMember);
        return {};
    case 153:
        if (Set && P.size() >= 8)
            Times153 = P.mid(4, 4);
        if (Code == CodeGetParameter || (Set && P.size() >= 8))
            return SimReplyHead(Type, CodeParameterReply) + Byte(0) + Times153;
        return {};
    case 159:
    case 161:
        if (IsParameter && HasIndex(P) && GetByte(P, 4) == 0 && (!Set || HasSingle(P))) {
            float& V = Type == 159 ? Param159 : Param161;
            if (Set)
                V = GetSingleBE(P, 5);
            return SimReplyHead(Type, CodeParameterReply) + Byte(0) + SingleToBE(V);
        }
        return {};
    case 160:
        if (IsParameter && HasIndex(P) && GetByte(P, 4) <= 1 && (!Set || P.size() >= 6)) {
            const quint8 I = GetByte(P, 4);
            if (Set)
                Params160[I] = GetWordBE(P, 5);
            return SimReplyHead(Type, CodeParameterReply) + Byte(I) + WordToBE(Params160[I]);
        }
        return {};
    case 163:
    case 165:
    case 169:
        if (Code == CodeSetState && HasIndex(P))
            ProgramStates[Type] = GetByte(P, 4);
        if (Code == CodeGetState || (Code == CodeSetState && HasIndex(P)))
            return SimReplyHead(Type, CodeStateReply) + Byte(ProgramStates[Type]);
        return {};
    case 166:
        if (Code == CodeGetState)
            return SimReplyHead(Type, CodeStateReply) + Byte(SimProgramActive ? 1 : 0);
        return {};
    default:
        return {};
    }
}

QByteArray TQKSimCore::SamplerReply(quint16 Type, quint8 Code, const QByteArray& P)
{
    if (Code == CodeSetState && HasIndex(P))
        SamplerState = GetByte(P, 4);
    if (Code == CodeGetState || (Code == CodeSetState && HasIndex(P)))
        return SimReplyHead(Type, CodeStateReply) + Byte(SamplerState);
    if ((Code == CodeGetSamplerSetting || Code == CodeSetSamplerSetting) && HasIndex(P)) {
        const quint8 I = GetByte(P, 4);
        if (!(I < SimSamplerSettings) || (Code == CodeSetSamplerSetting && !HasSingle(P)))
            return {};
        if (Code == CodeSetSamplerSetting)
            SamplerSettings[I] = GetSingleBE(P, 5);
        return SimReplyHead(Type, CodeSamplerSettingReply) + Byte(I) + SingleToBE(SamplerSettings[I]);
    }
    return {};
}

QByteArray TQKSimCore::MotorReply(quint16 Type, quint8 Code)
{
    if (Type == 157) {
        if (Code == Code80 || Code == Code8A) {
            PumpReset = true;
            return SimReplyHead(Type, Code + 1);
        }
        if (Code == Code82 || Code == Code84 || Code == Code86 || Code == Code88) {
            TripReset = true;
            return SimReplyHead(Type, Code + 1);
        }
        return {};
    }
    switch (Code) {
    case Code80:
        TripTarget = 0;
        break;
    case Code82:
        TripTarget = 2 * SamplerRange();
        break;
    case Code84:
        // the flushing cycle starts
        MotorPhase = 1;
        break;
    case Code86:
        // the valve stops where it is
        TripTarget = TripPos;
        break;
    default:
        return {};
    }
    return SimReplyHead(Type, Code + 1);
}
