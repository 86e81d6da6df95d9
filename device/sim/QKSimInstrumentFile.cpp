/*
 * Makes simulation-file records by asking a temporary simulator for them instead of composing them
 * directly. SeedFile first writes a small file image in memory, LoadSimFile turns it into a
 * configuration, and a local TQKSimCore given that configuration answers the queries sent through
 * Ask. AppendRecord wraps each reply, and WriteSimInstrumentFile hands the collected bytes to the
 * log writer only if every query was answered. The QKSimInfo helpers build information data that a
 * caller can put into a component's InfoData.
 */
#include "sim/QKSimInstrumentFile.h"

#include "core/QKDeviceTypes.h"
#include "sim/QKSimCore.h"
#include "sim/QKSimDefaults.h"
#include "sim/QKSimFileReader.h"

namespace {

constexpr quint8 cmdGetInfo = 0x00;
constexpr quint8 cmdGetCoefficient = 0x04;
constexpr quint8 cmdGetSamplerSetting = 0x17;
constexpr quint16 SamplerSettingsType = 162;

// The length is a single byte, so a reply may have at most 255 bytes.
void AppendRecord(QByteArray& Out, const QByteArray& Reply)
{
    Out += QKSimInfo::Byte(1) + QKSimInfo::Byte(Reply.size()) + Reply;
}

// The file the simulator learns the positions from: header, component list
// and the information replies given.
QByteArray SeedFile(const TQKSimInstrument& I)
{
    using QKSimInfo::Byte;
    // The 12 counts the bytes after it: 7 of date, 2 of device type, 2 of ident number and the
    // closing 1.
    QByteArray F =
        Byte(1) + Byte(12) + DateTimeToBcd7(0) + WordToBE(I.DeviceType) + WordToBE(I.IdentNo) + Byte(1);
    QByteArray List;
    for (const TQKSimInstrumentComponent& C : I.Components)
        List += WordToBE(C.Type);
    AppendRecord(F, WordToBE(I.DeviceType) + Byte(1) + List);
    for (const TQKSimInstrumentComponent& C : I.Components)
        if (!C.InfoData.isEmpty())
            AppendRecord(F, WordToBE(C.Type) + Byte(1) + C.InfoData);
    return F;
}

QByteArray Ask(TQKSimCore& Core, quint16 Address, quint8 Code, const QByteArray& Args, bool& Ok)
{
    const QByteArray Frame =
        Core.HandleCommand(BuildFrame(WordToBE(Address) + QKSimInfo::Byte(Code) + Args), 0);
    // Ok can only turn false, so one flag passed through many calls tells whether all were
    // answered. The two bytes required are the first and last of the frame, which the next step
    // cuts off.
    Ok = Ok && Frame.size() >= 2;
    return Frame.mid(1, Frame.size() - 2);
}

} // namespace

namespace QKSimInfo {

QByteArray Byte(int V)
{
    return QByteArray(1, static_cast<char>(V));
}

QByteArray Pressure106(quint8 Pos)
{
    return Byte(Pos) + Byte(Pos + 2) + SingleToBE(500.0f);
}

QByteArray Temperature110(quint8 Pos)
{
    return Byte(Pos) + SingleToBE(-2.0f) + SingleToBE(35.0f);
}

QByteArray Conductivity111(quint8 Pos)
{
    return Byte(Pos) + SingleToBE(70.0f);
}

QByteArray Filling130(quint8 Pos)
{
    return Byte(Pos) + WordToBE(100) + Byte(5);
}

QByteArray Members148(std::initializer_list<quint16> Types)
{
    QByteArray D;
    for (quint16 T : Types)
        D += WordToBE(T);
    return D;
}

QByteArray Ranged(std::initializer_list<int> Positions, std::initializer_list<float> FullScales)
{
    QByteArray D;
    for (int P : Positions)
        D += Byte(P);
    for (float F : FullScales)
        D += SingleToBE(F);
    return D;
}

} // namespace QKSimInfo

bool SimInstrumentConfigRecords(const TQKSimInstrument& I, QByteArray& Records, QString& Message)
{
    using QKSimInfo::Byte;
    TQKSimConfig Config;
    if (!LoadSimFile(SeedFile(I), Config, Message))
        return false;
    TQKSimCore Core;
    Core.ApplyConfig(Config, 0);
    const auto Coefficients = SimDefaultCoefficients();
    bool Ok = true;
    AppendRecord(Records, Ask(Core, I.DeviceType, cmdGetInfo, {}, Ok));
    for (const TQKSimInstrumentComponent& C : I.Components) {
        if (C.SendsInfo)
            AppendRecord(Records, Ask(Core, C.Type, cmdGetInfo, {}, Ok));
        const auto Coef = Coefficients.find(C.Type);
        // A type without default coefficients is asked for none.
        const int CoefCount = Coef == Coefficients.end() ? 0 : int(Coef->second.size());
        for (int Index = 0; Index < CoefCount; ++Index)
            AppendRecord(Records, Ask(Core, C.Type, cmdGetCoefficient, Byte(Index), Ok));
        if (C.Type == SamplerSettingsType)
            for (int Index = 0; Index < SimSamplerSettings; ++Index)
                AppendRecord(Records, Ask(Core, C.Type, cmdGetSamplerSetting, Byte(Index), Ok));
    }
    // Records may already hold empty replies at this point, so a caller must not use it after
    // false.
    if (!Ok)
        Message = QStringLiteral("the simulator left a configuration query unanswered");
    return Ok;
}

TQKFileResult WriteSimInstrumentFile(const QString& DataFolder, const TQKSimInstrument& I, TDateTime Start)
{
    QByteArray Records;
    TQKFileResult R;
    if (!SimInstrumentConfigRecords(I, Records, R.Message))
        return R;
    return TQKLogWriter::WriteSimFile(DataFolder, DeviceTypeRow(I.DeviceType).ShortName, I.DeviceType,
                                      I.IdentNo, Start, Records);
}
