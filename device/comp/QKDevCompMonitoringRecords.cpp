// The channel's configuration queries and the calibration records rebuilt
// from its coefficients.
#include "comp/QKDevCompMonitoring.h"

#include "comp/QKCommandCodes.h"

#include <algorithm>

namespace {
constexpr int CoefSize = 4;
// A position byte counts from the first address byte; the data part of a
// frame starts after the address and the frame code.
constexpr int DataPartOffset = 3;
// A record: kind, payload length, payload.
constexpr int RecordHeaderSize = 2;
// Counted from 0, unlike the positions below: kind at 0, length at 1, two payload bytes, then the
// reply code at 4.
constexpr int RecordReplyCodeOffset = RecordHeaderSize + 2;
// Information-reply positions (1-based) of the channel kinds.
constexpr int OneRawFullScalePos = 5;
constexpr int OneRawRangeMinPos = 5;
constexpr int OneRawRangeFullScalePos = 9;
constexpr int TwoRawFullScalePos = 6;
constexpr int TwoRawRangesFirstPos = 6;
constexpr int SingleSize = 4;
} // namespace

// Picks the fields to read by the layout kind of the component type. Only the fields that the kind
// carries are written, so the others keep their former values, and a type without a table entry
// changes nothing.
void TQKDevCompMonitoring::ApplyInformationReply(const QByteArray& Reply)
{
    const TCompTypeLayout* L = CompTypeLayout(CompType);
    if (!L)
        return;
    switch (L->Info) {
    case TInfoLayout::OneRawFullScale:
        RawPos1 = DataPosFromInfo(Reply, InfoFirstPos);
        FullScale[0] = GetSingleBE(Reply, OneRawFullScalePos);
        break;
    case TInfoLayout::OneRawRange:
        RawPos1 = DataPosFromInfo(Reply, InfoFirstPos);
        RangeMin[0] = GetSingleBE(Reply, OneRawRangeMinPos);
        FullScale[0] = GetSingleBE(Reply, OneRawRangeFullScalePos);
        break;
    case TInfoLayout::OneRawByte:
        RawPos1 = DataPosFromInfo(Reply, InfoFirstPos);
        break;
    case TInfoLayout::TwoRawFullScale:
        RawPos1 = DataPosFromInfo(Reply, InfoFirstPos);
        RawPos2 = DataPosFromInfo(Reply, InfoSecondPos);
        FullScale[0] = GetSingleBE(Reply, TwoRawFullScalePos);
        break;
    case TInfoLayout::TwoRawRanges:
        RawPos1 = DataPosFromInfo(Reply, InfoFirstPos);
        RawPos2 = DataPosFromInfo(Reply, InfoSecondPos);
        // FullScale has MaxRanges entries, so the count is limited before the loop writes to it: 0
        // becomes 1 and 6 becomes 4. TotalCoefficients() sums over the same RangeCount.
        RangeCount = quint8(std::clamp(int(L->Ranges), 1, MaxRanges));
        // The full scales lie one after another, 4 bytes each: ranges 0 to 3 start at positions 6,
        // 10, 14 and 18.
        for (int R = 0; R < RangeCount; ++R)
            FullScale[R] = GetSingleBE(Reply, TwoRawRangesFirstPos + R * SingleSize);
        break;
    case TInfoLayout::TwoRawNoRange:
        RawPos1 = DataPosFromInfo(Reply, InfoFirstPos);
        RawPos2 = DataPosFromInfo(Reply, InfoSecondPos);
        break;
    default:
        break; // not a channel layout: the type reads its reply itself
    }
}

int TQKDevCompMonitoring::DataItemBytes() const
{
    const TCompTypeLayout* L = CompTypeLayout(CompType);
    return L ? L->DataBytes : 0;
}

quint8 TQKDevCompMonitoring::DataPosFromInfo(const QByteArray& Reply, int Pos)
{
    // A byte of 5 gives position 2. For 3 or less the result is 0, because the subtraction would
    // otherwise wrap round in the quint8.
    const quint8 B = GetByte(Reply, Pos);
    // Position 1 of the data part is the status byte; below it lies no item.
    return B > DataPartOffset ? quint8(B - DataPartOffset) : 0;
}

// Adds up the coefficients of the ranges in use, stopping at the shorter of RangeCount and
// CoefCounts. Three ranges of 8 make 24, cut to 21, so that no caller indexes past the end of
// Coefficients.
int TQKDevCompMonitoring::TotalCoefficients() const
{
    int Total = 0;
    for (int R = 0; R < RangeCount && R < int(CoefCounts.size()); ++R)
        Total += CoefCounts[R];
    return std::min(Total, CoefficientCount);
}

bool TQKDevCompMonitoring::QueryInformation()
{
    // The last reply is read only after a successful exchange; a failure leaves the positions and
    // scales as they were.
    if (!SendAndRecord(CommandPayload(cmdGetInfo), rcInfo))
        return false;
    ApplyInformationReply(Device.LastReply());
    return true;
}

bool TQKDevCompMonitoring::QueryCoefficient(int Index)
{
    // Checked before the index is narrowed to one byte for the command and used to write the
    // array.
    if (Index < 0 || Index >= CoefficientCount)
        return false;
    // Tells the answer to this index from one to another index, and makes sure that the reply is
    // long enough to hold the value read below.
    const auto EchoesIndex = [Index](const QByteArray& Reply) {
        return Reply.size() >= CoefReplySize && GetByte(Reply, CoefIndexPos) == Index;
    };
    if (!SendAndRecord(CommandPayload(cmdGetCoefficient, QByteArray(1, char(Index))), rcCoefficient,
                       EchoesIndex))
        return false;
    Coefficients[Index] = GetSingleBE(Device.LastReply(), CoefValuePos);
    return true;
}

bool TQKDevCompMonitoring::QueryChannelConfiguration(bool StopAtFailure)
{
    // The information query must come first, since its reply may set RangeCount and with it the
    // number of coefficients to ask for. If it fails and the queries go on, the count already held
    // is used.
    bool AllOK = QueryInformation();
    if (!AllOK && StopAtFailure)
        return false;
    const int Total = TotalCoefficients();
    for (int I = 0; I < Total; ++I) {
        if (QueryCoefficient(I))
            continue;
        AllOK = false;
        if (StopAtFailure)
            break;
    }
    return AllOK;
}

// Walks ConfigText record by record, using each length byte to find the next one, and returns the
// matching record with its header. The result is empty when there is none.
QByteArray TQKDevCompMonitoring::InformationRecord() const
{
    int Pos = 0;
    while (Pos + RecordHeaderSize <= ConfigText.size()) {
        // Read as unsigned: as a signed char, a length above 127 would turn negative and send the
        // walk backwards.
        const int Len = quint8(ConfigText[Pos + 1]);
        const int Size = RecordHeaderSize + Len;
        if (Pos + Size > ConfigText.size())
            break; // a cut record: nothing after it can be trusted
        // The reply code is the third payload byte, so a shorter record cannot hold one and is
        // passed over.
        if (Len >= 3 && quint8(ConfigText[Pos + RecordReplyCodeOffset]) == rcInfo)
            return ConfigText.mid(Pos, Size);
        Pos += Size;
    }
    return QByteArray();
}

// Puts the record header before a payload of a zero byte, the low byte of the type, the reply
// code, the index and the value. The length byte does not depend on CoefBytes, so callers must
// pass at least 4 bytes; further ones are cut off.
QByteArray TQKDevCompMonitoring::CoefficientRecord(int Index, const QByteArray& CoefBytes) const
{
    QByteArray R;
    R.append(char(ConfigRecordKind));
    R.append(char(CoefReplySize));
    R.append(char(0));
    R.append(char(CompType & 0xFF));
    R.append(char(rcCoefficient));
    R.append(char(Index));
    R.append(CoefBytes.left(CoefSize));
    return R;
}

void TQKDevCompMonitoring::BuildCalibrationRecords()
{
    // Taken from the old ConfigText before that is replaced. Of the old records only this one
    // survives; the coefficient records are made anew from Coefficients.
    QByteArray Config = InformationRecord();
    const int Total = TotalCoefficients();
    for (int I = 0; I < Total; ++I)
        Config.append(CoefficientRecord(I, SingleToBE(Coefficients[I])));
    ConfigText = Config;
}

// Takes the bytes it uses off the front of CoefBytesIn and leaves the rest to the caller. The
// channel's own ConfigText and Coefficients stay unchanged.
bool TQKDevCompMonitoring::CalibrationRecordsFromBytes(QByteArray& CoefBytesIn, QByteArray& Config) const
{
    Config.clear();
    // A channel without records counts as complete and takes no bytes.
    if (ConfigText.isEmpty())
        return true;
    Config = InformationRecord();
    bool Complete = true;
    const int Total = TotalCoefficients();
    for (int I = 0; I < Total; ++I) {
        QByteArray Bytes;
        // With 10 bytes for 3 coefficients, two are read, the third comes from the channel itself,
        // the last 2 bytes stay in the buffer and the result is false.
        if (CoefBytesIn.size() >= CoefSize) {
            Bytes = CoefBytesIn.left(CoefSize);
            CoefBytesIn.remove(0, CoefSize);
        } else {
            Complete = false;
            Bytes = SingleToBE(Coefficients[I]);
        }
        Config.append(CoefficientRecord(I, Bytes));
    }
    return Complete;
}
