#include "sim/QKSimFileReader.h"

#include "core/QKFunctions.h"
#include "sim/QKSimChannels.h"

#include <QFile>

namespace {

constexpr quint8 KindConfig = 1;
constexpr int OfflineHeaderLength = 12;
constexpr int OnlineHeaderLength = 19;
constexpr int HeaderTypePos = 10; // device type, then ident number
constexpr quint16 MaxDeviceType = 16;
constexpr quint8 InfoReplyCode = 1;
constexpr quint8 CoefficientReplyCode = 5;
constexpr int FirstDataPos = 6; // after address, code, status and battery
// a reply built from a stored record must still fit one frame
constexpr int MaxReplyPayload = 253;
constexpr int MaxRecordSize = MaxReplyPayload - 5;

struct TRecord
{
    int Kind = 0;
    QByteArray Payload;
};

// The record whose kind byte is at the 1-based position Pos; false when its
// length runs past the end of the file.
bool RecordAt(const QByteArray& Bytes, int Pos, TRecord& R)
{
    if (Pos + 1 > Bytes.size())
        return false;
    const int Length = GetByte(Bytes, Pos + 1);
    if (Pos + 1 + Length > Bytes.size())
        return false;
    R.Kind = GetByte(Bytes, Pos);
    R.Payload = Bytes.mid(Pos + 1, Length);
    return true;
}

QString TypeText(quint16 Type)
{
    return QString::number(Type);
}

bool TakeInfoReply(TQKSimConfig& C, quint16 Type, const QByteArray& Data, QString& Message)
{
    const TQKSimChannelRow* Row = FindSimChannel(Type);
    if (!Row)
        return true;
    TQKSimComp* Comp = nullptr;
    for (TQKSimComp& Each : C.Comps)
        if (Each.Type == Type && !Each.HasInfo) {
            Comp = &Each;
            break;
        }
    if (!Comp)
        return true; // a type that is not listed adds nothing
    if (Data.size() < Row->InfoLength) {
        Message = "The information record of component " + TypeText(Type) + " is too short.";
        return false;
    }
    Comp->HasInfo = true;
    Comp->Info = Data;
    Comp->Pos1 = GetByte(Data, 1);
    Comp->Pos2 = GetByte(Data, 2);
    // the counter answers for the first release of the list, as the information reply does
    if (Type == 104 && C.FirstWithInfo(104) == Comp)
        C.TripCountMax = GetByte(Data, 2);
    if (Type == 148) {
        if (Data.size() + 3 > MaxReplyPayload) {
            Message = "The member list of component 148 is too long.";
            return false;
        }
        C.MemberList = Data;
    }
    C.SimRecordSize = static_cast<quint8>(qMin<int>(255, C.SimRecordSize + Row->Width));
    return true;
}

bool ItemFits(quint8 Pos, int Width, int RecordSize)
{
    return Width == 0 || (Pos >= FirstDataPos && Pos + Width - 1 <= FirstDataPos - 1 + RecordSize);
}

bool CheckPositions(const TQKSimConfig& C, QString& Message)
{
    for (const TQKSimComp& Comp : C.Comps) {
        if (!Comp.HasInfo)
            continue;
        const TQKSimChannelRow* Row = FindSimChannel(Comp.Type);
        if (!ItemFits(Comp.Pos1, Row->Item1Width, C.SimRecordSize) ||
            !ItemFits(Comp.Pos2, Row->Item2Width, C.SimRecordSize)) {
            Message =
                "The data position of component " + TypeText(Comp.Type) + " lies outside the data frame.";
            return false;
        }
    }
    return true;
}

bool ReadDeviceRecord(const QByteArray& Bytes, int Pos, TQKSimConfig& C, QString& Message)
{
    TRecord R;
    if (!RecordAt(Bytes, Pos, R) || R.Kind != KindConfig || R.Payload.size() < 3) {
        Message = "The simulation file holds no configuration.";
        return false;
    }
    if (R.Payload.size() > MaxReplyPayload || (R.Payload.size() - 3) % 2 != 0) {
        Message = "The component list of the simulation file is malformed.";
        return false;
    }
    C.SimCompList = R.Payload.mid(3);
    C.SimCompTypes.reserve(C.SimCompList.size() / 2);
    C.Comps.reserve(static_cast<size_t>(C.SimCompList.size() / 2));
    for (int K = 1; K < C.SimCompList.size(); K += 2) {
        const quint16 Type = GetWordBE(C.SimCompList, K);
        C.SimCompTypes.append(Type);
        TQKSimComp Comp;
        Comp.Type = Type;
        C.Comps.push_back(Comp);
    }
    return true;
}

bool ReadComponentRecords(const QByteArray& Bytes, int Pos, TQKSimConfig& C, QString& Message)
{
    while (Pos <= Bytes.size() && GetByte(Bytes, Pos) == KindConfig) {
        TRecord R;
        if (!RecordAt(Bytes, Pos, R) || R.Payload.size() < 3) {
            Message = "A configuration record of the simulation file is cut short.";
            return false;
        }
        const quint16 Type = GetWordBE(R.Payload, 1);
        const quint8 Code = GetByte(R.Payload, 3);
        const QByteArray Data = R.Payload.mid(3);
        if (Code == InfoReplyCode && !TakeInfoReply(C, Type, Data, Message))
            return false;
        if (Code == CoefficientReplyCode && (Type == 107 || Type == 108) && Data.size() >= 5)
            C.FileCoefficients[Type] = GetSingleBE(Data, 2);
        Pos += 2 + R.Payload.size();
    }
    return true;
}

} // namespace

const TQKSimComp* TQKSimConfig::FirstWithInfo(quint16 Type) const
{
    for (const TQKSimComp& Comp : Comps)
        if (Comp.Type == Type && Comp.HasInfo)
            return &Comp;
    return nullptr;
}

bool LoadSimFile(const QByteArray& Bytes, TQKSimConfig& Config, QString& Message)
{
    const int HeaderLength = GetByte(Bytes, 2);
    if (Bytes.size() < 2 || GetByte(Bytes, 1) != KindConfig ||
        (HeaderLength != OfflineHeaderLength && HeaderLength != OnlineHeaderLength) ||
        Bytes.size() < HeaderLength + 2) {
        Message = "The file is not a simulation file.";
        return false;
    }
    TQKSimConfig C;
    C.SimIdent = Bytes.mid(HeaderTypePos - 1, 4);
    C.SimAddress = Bytes.mid(HeaderTypePos - 1, 2);
    C.SimDeviceType = GetWordBE(Bytes, HeaderTypePos);
    if (C.SimDeviceType > MaxDeviceType) {
        Message =
            "The simulation file names an unknown device type " + QString::number(C.SimDeviceType) + ".";
        return false;
    }
    const int DevicePos = HeaderLength + 3;
    if (!ReadDeviceRecord(Bytes, DevicePos, C, Message))
        return false;
    const int FirstComponentPos = DevicePos + 2 + GetByte(Bytes, DevicePos + 1);
    if (!ReadComponentRecords(Bytes, FirstComponentPos, C, Message))
        return false;
    if (C.SimRecordSize > MaxRecordSize) {
        Message = "The components of the simulation file carry more data than a data frame holds.";
        return false;
    }
    if (!CheckPositions(C, Message))
        return false;
    Config = std::move(C);
    Message.clear();
    return true;
}

bool LoadSimFileFromPath(const QString& Path, TQKSimConfig& Config, QString& Message)
{
    QFile F(Path);
    if (!F.open(QIODevice::ReadOnly)) {
        Message = "The simulation file " + Path + " cannot be read.";
        return false;
    }
    return LoadSimFile(F.readAll(), Config, Message);
}
