// The simulated instrument's answer to every component command.
#include "sim/QKSimCore.h"

#include "comp/QKCommandCodes.h"
#include "sim/QKSimChannels.h"

namespace {

// reply codes that follow their request code
constexpr quint8 rcRange = cmdSetRange + 1;
constexpr quint8 rcParameter = cmdGetParameter + 1;
constexpr quint8 rcSamplerSetting = cmdGetSamplerSetting + 1;
// answers to the per-kind codes from 0x80
constexpr quint8 rcAction = 0x81;
constexpr quint8 rcReadMemoryBlock = cmdReadMemoryBlock + 1;
constexpr quint8 rcRecordingOn = cmdRecordingOn + 1;
constexpr quint8 rcRecordingOff = cmdRecordingOff + 1;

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
    if (SimScheduleKind(Type) != TQKSimScheduleKind::None &&
        (Code == cmdGetParameter || Code == cmdSetParameter))
        return ScheduleReply(Type, Code, P);
    if (Code == cmdGetInfo)
        return InfoReply(Type);
    if ((Code == cmdGetCoefficient || Code == cmdSetCoefficient) && Coefficients.contains(Type))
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
        return SimReplyHead(Type, rcInfo) + WordToBE(FillTime);
    if (Type == 148) {
        // every information query selects the first member again
        SelectedMember = 1;
        return SimReplyHead(Type, rcInfo) + SimConfig.MemberList;
    }
    const TQKSimChannelRow* Row = FindSimChannel(Type);
    if (!Row)
        return {};
    const TQKSimComp* C = SimConfig.FirstWithInfo(Type);
    QByteArray Data = C ? C->Info.left(Row->InfoLength) : QByteArray();
    Data.append(QByteArray(Row->InfoLength - Data.size(), '\0'));
    return SimReplyHead(Type, rcInfo) + Data;
}

QByteArray TQKSimCore::CoefficientReply(quint16 Type, quint8 Code, const QByteArray& P)
{
    // read without detaching: the map shares the defaults until one changes
    const std::vector<float>& Coef = *Coefficients.constFind(Type);
    // 107 and 108 keep one coefficient and answer for it whatever was asked
    const bool Single = Type == 107 || Type == 108;
    if (!HasIndex(P) || (Code == cmdSetCoefficient && !HasSingle(P)))
        return {};
    const quint8 Index = Single ? 0 : GetByte(P, 4);
    if (!(Index < Coef.size()))
        return {};
    if (Code == cmdSetCoefficient) {
        std::vector<float>& Changed = Coefficients[Type];
        Changed[Index] = GetSingleBE(P, 5);
        return SimReplyHead(Type, rcCoefficient) + Byte(Index) + SingleToBE(Changed[Index]);
    }
    return SimReplyHead(Type, rcCoefficient) + Byte(Index) + SingleToBE(Coef[Index]);
}

QByteArray TQKSimCore::ChannelActionReply(quint16 Type, quint8 Code, const QByteArray& P)
{
    switch (Type) {
    case 104:
        if (Code == cmdAction) {
            TripCountdown = TripSteps;
            return SimReplyHead(Type, rcAction);
        }
        if (Code == cmdHalfStep || Code == cmdResetCounter) {
            // the counter becomes 0 on the next second
            TripCountdown = 1;
            CounterReset = true;
            return SimReplyHead(Type, Code + 1);
        }
        return {};
    case 105:
        if (Code == cmdGetClock)
            return SimReplyHead(Type, rcAction) + DateTimeToBcd7(SimClock);
        if (Code == cmdSetClock && P.size() >= 10) {
            // the simulated clock does not run: it keeps the time it was set to
            SimClock = Bcd7ToDateTime(P, 4);
            return SimReplyHead(Type, cmdSetClock + 1) + P.mid(3, 7);
        }
        return {};
    case 106:
    case 131:
    case 135:
        if (Code == cmdZeroPressure) {
            // zeroing stores 0.0 as the offset coefficient and reports it
            std::vector<float>& Coef = Coefficients[Type];
            if (ZeroPressureIndex < Coef.size())
                Coef[ZeroPressureIndex] = 0.0f;
            return SimReplyHead(Type, rcCoefficient) + Byte(ZeroPressureIndex) + SingleToBE(0.0f);
        }
        return {};
    case 108:
    case 134:
    case 136:
        if (Code == cmdResetVolume) {
            VolumeTotals[Type] = 0;
            return SimReplyHead(Type, rcAction);
        }
        return {};
    case 115:
    case 116:
    case 117:
    case 142:
    case 143:
        if (Code == cmdSetRange && HasIndex(P))
            RangeSettings[Type] = GetByte(P, 4);
        if (Code == cmdGetRange || (Code == cmdSetRange && HasIndex(P)))
            return SimReplyHead(Type, rcRange) + Byte(RangeSettings[Type]);
        return {};
    case 130:
        if (Code == cmdFillSampler || Code == cmdEmptySampler || Code == cmdStopFilling) {
            FillSpeed = Code == cmdFillSampler ? FillRate : Code == cmdEmptySampler ? -FillRate : 0;
            return SimReplyHead(Type, Code + 1);
        }
        return {};
    case 138:
        if (Code == cmdSetAveraging && HasIndex(P))
            MeasuringCycle = GetByte(P, 4);
        if (Code == cmdGetAveraging || (Code == cmdSetAveraging && HasIndex(P)))
            return SimReplyHead(Type, rcAction) + Byte(MeasuringCycle);
        return {};
    case 151:
        if (Code == cmdZeroPitch || Code == cmdZeroRoll) {
            const quint8 Index = Code == cmdZeroPitch ? 0 : 2;
            return SimReplyHead(Type, rcCoefficient) + Byte(Index) +
                   SingleToBE((*Coefficients.constFind(Type))[Index]);
        }
        return {};
    default:
        return {};
    }
}

QByteArray TQKSimCore::DataMemoryReply(quint16 Type, quint8 Code, const QByteArray& P, TDateTime Now)
{
    // counters only: reading them leaves generated contents unmade
    const TQKSimDataMemory* Found = Memory.FindData(Type);
    if (!Found)
        return {};
    const TQKSimDataMemory& M = *Found;
    const bool Records = Type == 132 || Type == 133 || Type == 146;
    switch (Code) {
    case cmdGetInfo:
        // the information query of a recording memory switches recording on
        if (Records)
            SimRecording = true;
        return SimReplyHead(Type, rcInfo) + Long(M.Size) + WordToBE(static_cast<quint16>(M.BlockSize));
    case cmdGetMemoryUsed:
        return SimReplyHead(Type, rcAction) + Long(M.Used);
    case cmdClearMemory:
        // answers zero used bytes, yet nothing is cleared
        return SimReplyHead(Type, rcAction) + Long(0);
    case cmdReadMemoryBlock: {
        QByteArray Block;
        if (Type == 133 || P.size() < 7)
            return {};
        const quint32 A = static_cast<quint32>(GetLongBE(P, 4));
        if (!Memory.ReadDataBlock(Type, A, Block))
            return {};
        return SimReplyHead(Type, rcReadMemoryBlock) + P.mid(3, 4) + Block;
    }
    case cmdRecordingOn:
        if (!Records)
            return {};
        if (Type == 132)
            Memory.StartRecording132(SimConfig.SimRecordSize, Now);
        else if (Type == 133)
            Memory.StartRecording133(SimConfig.SimRecordSize);
        SimRecording = true;
        return SimReplyHead(Type, rcRecordingOn);
    case cmdRecordingOff:
        if (!Records)
            return {};
        SimRecording = false;
        return SimReplyHead(Type, rcRecordingOff);
    default:
        return {};
    }
}

QByteArray TQKSimCore::FileMemoryReply(quint8 Code, const QByteArray& P)
{
    constexpr quint16 Type = 139;
    switch (Code) {
    case cmdGetInfo:
        return SimReplyHead(Type, rcInfo) + WordToBE(TQKSimMemory::FileCount) +
               WordToBE(TQKSimMemory::FileSize) + WordToBE(TQKSimMemory::BlockSize);
    case cmdDeleteAllFiles:
        Memory.EraseFiles();
        return SimReplyHead(Type, rcAction);
    case cmdDeleteFile: {
        if (P.size() < 5)
            return {};
        const quint16 FileNo = GetWordBE(P, 4);
        if (!Memory.EraseFile(FileNo))
            return {};
        return SimReplyHead(Type, cmdDeleteFile + 1) + WordToBE(FileNo);
    }
    case cmdReadFileBlock: {
        QByteArray Block;
        if (P.size() < 7 || !Memory.ReadFileBlock(static_cast<quint32>(GetLongBE(P, 4)), Block))
            return {};
        return SimReplyHead(Type, cmdReadFileBlock + 1) + P.mid(3, 4) + Block;
    }
    default:
        return {};
    }
}

QByteArray TQKSimCore::ProtocolMemoryReply(quint16 Type, quint8 Code, const QByteArray& P)
{
    switch (Code) {
    case cmdGetInfo:
        return SimReplyHead(Type, rcInfo) + WordToBE(ProtocolRecordCount) +
               WordToBE(static_cast<quint16>(TQKSimMemory::ProtocolRecordSize(Type))) +
               WordToBE(TQKSimMemory::BlockSize);
    case cmdClearProtocol:
        Memory.EraseProtocol(Type);
        return SimReplyHead(Type, rcAction);
    case cmdReadProtocolBlock:
        if (P.size() < 7)
            return {};
        return SimReplyHead(Type, cmdReadProtocolBlock + 1) + P.mid(3, 4) +
               Memory.ReadProtocolBlock(Type, static_cast<quint32>(GetLongBE(P, 4)));
    default:
        return {};
    }
}

QByteArray TQKSimCore::ScheduleReply(quint16 Type, quint8 Code, const QByteArray& P)
{
    const TQKSimScheduleKind Kind = SimScheduleKind(Type);
    const int EntryLength = Kind == TQKSimScheduleKind::DateTime   ? 7
                            : Kind == TQKSimScheduleKind::Pressure ? 4
                                                                   : 3;
    if (!HasIndex(P) || (Code == cmdSetParameter && P.size() < 4 + EntryLength))
        return {};
    const quint8 Index = GetByte(P, 4);
    if (!(Index < SimScheduleEntries))
        return {};
    // a schedule is its default until first asked for
    const auto [It, New] = Schedules.try_emplace(Type);
    if (New)
        It->second = SimDefaultSchedule(Type);
    TQKSimScheduleEntry& E = It->second[Index];
    if (Code == cmdSetParameter) {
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
    return SimReplyHead(Type, rcParameter) + Byte(Index) + Entry;
}

QByteArray TQKSimCore::ProgramReply(quint16 Type, quint8 Code, const QByteArray& P)
{
    const bool IsParameter = Code == cmdGetParameter || Code == cmdSetParameter;
    const bool Set = Code == cmdSetParameter;
    if ((Code == cmdProgramStart || Code == cmdProgramStop) &&
        (Type == 129 || (Type >= 159 && Type <= 161) || Type == 166)) {
        SimProgramActive = Code == cmdProgramStart;
        if (Type == 129)
            FillSpeed = SimProgramActive ? ProgramFillRate : 0;
        return SimReplyHead(Type, Code + 1);
    }
    switch (Type) {
    case 129:
        if (Code == cmdGetState)
            return SimReplyHead(Type, rcState) + Byte(SimProgramActive ? 1 : 0);
        if (IsParameter && HasIndex(P) && GetByte(P, 4) <= 1 && (!Set || HasSingle(P))) {
            const quint8 I = GetByte(P, 4);
            if (Set)
                Params129[I] = GetSingleBE(P, 5);
            return SimReplyHead(Type, rcParameter) + Byte(I) + SingleToBE(Params129[I]);
        }
        return {};
    case 148:
        if (Code == cmdSetState && HasIndex(P))
            SelectedMember = GetByte(P, 4);
        if (Code == cmdGetState || (Code == cmdSetState && HasIndex(P)))
            return SimReplyHead(Type, rcState) + Byte(SelectedMember);
        return {};
    case 153:
        if (Set && P.size() >= 8)
            Times153 = P.mid(4, 4);
        if (Code == cmdGetParameter || (Set && P.size() >= 8))
            return SimReplyHead(Type, rcParameter) + Byte(0) + Times153;
        return {};
    case 159:
    case 161:
        if (IsParameter && HasIndex(P) && GetByte(P, 4) == 0 && (!Set || HasSingle(P))) {
            float& V = Type == 159 ? Param159 : Param161;
            if (Set)
                V = GetSingleBE(P, 5);
            return SimReplyHead(Type, rcParameter) + Byte(0) + SingleToBE(V);
        }
        return {};
    case 160:
        if (IsParameter && HasIndex(P) && GetByte(P, 4) <= 1 && (!Set || P.size() >= 6)) {
            const quint8 I = GetByte(P, 4);
            if (Set)
                Params160[I] = GetWordBE(P, 5);
            return SimReplyHead(Type, rcParameter) + Byte(I) + WordToBE(Params160[I]);
        }
        return {};
    case 163:
    case 165:
    case 169:
        if (Code == cmdSetState && HasIndex(P))
            ProgramStates[Type] = GetByte(P, 4);
        if (Code == cmdGetState || (Code == cmdSetState && HasIndex(P)))
            return SimReplyHead(Type, rcState) + Byte(ProgramStates[Type]);
        return {};
    case 166:
        if (Code == cmdGetState)
            return SimReplyHead(Type, rcState) + Byte(SimProgramActive ? 1 : 0);
        return {};
    default:
        return {};
    }
}

QByteArray TQKSimCore::SamplerReply(quint16 Type, quint8 Code, const QByteArray& P)
{
    if (Code == cmdSetState && HasIndex(P))
        SamplerState = GetByte(P, 4);
    if (Code == cmdGetState || (Code == cmdSetState && HasIndex(P)))
        return SimReplyHead(Type, rcState) + Byte(SamplerState);
    if ((Code == cmdGetSamplerSetting || Code == cmdSetSamplerSetting) && HasIndex(P)) {
        const quint8 I = GetByte(P, 4);
        if (!(I < SimSamplerSettings) || (Code == cmdSetSamplerSetting && !HasSingle(P)))
            return {};
        if (Code == cmdSetSamplerSetting)
            SamplerSettings[I] = GetSingleBE(P, 5);
        return SimReplyHead(Type, rcSamplerSetting) + Byte(I) + SingleToBE(SamplerSettings[I]);
    }
    return {};
}

QByteArray TQKSimCore::MotorReply(quint16 Type, quint8 Code)
{
    if (Type == 157) {
        if (Code == cmdPumpHalfStep || Code == cmdPumpCounterReset) {
            PumpReset = true;
            return SimReplyHead(Type, Code + 1);
        }
        if (Code == cmdTripHalfStep || Code == cmdTripStepUp || Code == cmdTripStepDown ||
            Code == cmdTripCounterReset) {
            TripReset = true;
            return SimReplyHead(Type, Code + 1);
        }
        return {};
    }
    switch (Code) {
    case cmdOpenBallValve:
        TripTarget = 0;
        break;
    case cmdCloseBallValve:
        TripTarget = 2 * SamplerRange();
        break;
    case cmdStartFlushing:
        // the flushing cycle starts
        MotorPhase = 1;
        break;
    case cmdStopValveAction:
        // the valve stops where it is
        TripTarget = TripPos;
        break;
    default:
        return {};
    }
    return SimReplyHead(Type, Code + 1);
}
