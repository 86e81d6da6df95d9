// The channel's configuration queries and the calibration records rebuilt
// from its coefficients.
#include "QKDevCompMonitoring.h"

#include <numeric>

namespace {
constexpr quint8 cmdGetInfoCode = 0x00;
constexpr quint8 InfoReplyCode = 0x01;
constexpr quint8 cmdGetCoefficientCode = 0x04;
constexpr quint8 CoefficientReplyCode = 0x05;
// Coefficient reply: address (1-2), code (3), echoed index (4), Single (5-8).
constexpr int CoefIndexPos = 4;
constexpr int CoefValuePos = 5;
constexpr int CoefReplySize = 8;
constexpr int CoefSize = 4;
// A position byte counts from the first address byte; the data part of a
// frame starts after the address and the frame code.
constexpr int DataPartOffset = 3;
// A record: kind, payload length, payload.
constexpr int RecordHeaderSize = 2;
// Skips the record header and the two address bytes, so it points at the reply code, the third
// payload byte.
constexpr int RecordReplyCodeOffset = RecordHeaderSize + 2;
} // namespace

// Converts a frame position into a data part position: 7 becomes 4, and 4 becomes 1. Values up to
// 3 point into the address or frame code and give 0, meaning no item.
quint8 TQKDevCompMonitoring::DataPosFromInfo(const QByteArray& Reply, int Pos)
{
    const quint8 B = GetByte(Reply, Pos);
    // Position 1 of the data part is the status byte; below it lies no item.
    return B > DataPartOffset ? quint8(B - DataPartOffset) : 0;
}

// Sums the coefficients of the ranges in use, stopping at the shorter of RangeCount and
// CoefCounts. The cap at CoefficientCount keeps callers' indexes within what QueryCoefficient
// accepts: counts of 4 and 4 with a limit of 6 give 6.
int TQKDevCompMonitoring::TotalCoefficients() const
{
    int Total = 0;
    for (int R = 0; R < RangeCount && R < int(CoefCounts.size()); ++R)
        Total += CoefCounts[R];
    return std::min(Total, CoefficientCount);
}

bool TQKDevCompMonitoring::QueryInformation()
{
    if (!SendAndRecord(CommandPayload(cmdGetInfoCode), InfoReplyCode))
        return false;
    ApplyInformationReply(Device.LastReply());
    return true;
}

bool TQKDevCompMonitoring::QueryCoefficient(int Index)
{
    if (Index < 0 || Index >= CoefficientCount)
        return false;
    // The echoed index ties the reply to this request, so a late answer for another coefficient is
    // not stored under the wrong index.
    const auto EchoesIndex = [Index](const QByteArray& Reply) {
        return Reply.size() >= CoefReplySize && GetByte(Reply, CoefIndexPos) == Index;
    };
    if (!SendAndRecord(CommandPayload(cmdGetCoefficientCode, QByteArray(1, char(Index))), CoefficientReplyCode,
                       EchoesIndex))
        return false;
    Coefficients[Index] = GetSingleBE(Device.LastReply(), CoefValuePos);
    return true;
}

// With StopAtFailure the first failed query ends the read-out. Without it the remaining
// coefficients are still asked for, and the result is false if any query failed.
bool TQKDevCompMonitoring::QueryChannelConfiguration(bool StopAtFailure)
{
    bool AllOK = QueryInformation();
    if (!AllOK && StopAtFailure)
        return false;
    // Counted only after the information query, whose reply is applied first.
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

// Walks the records in ConfigText by their length bytes and returns the first one carrying the
// information reply code, header included, or an empty array.
QByteArray TQKDevCompMonitoring::InformationRecord() const
{
    int Pos = 0;
    while (Pos + RecordHeaderSize <= ConfigText.size()) {
        const int Len = quint8(ConfigText[Pos + 1]);
        const int Size = RecordHeaderSize + Len;
        if (Pos + Size > ConfigText.size())
            break; // a cut record: nothing after it can be trusted
        // A payload under three bytes has no reply code, so the length test must come before the
        // access.
        if (Len >= 3 && quint8(ConfigText[Pos + RecordReplyCodeOffset]) == InfoReplyCode)
            return ConfigText.mid(Pos, Size);
        Pos += Size;
    }
    return QByteArray();
}

// Builds a record of 10 bytes: two of header and a payload of 8, laid out like the instrument's
// reply. CoefBytes must hold at least four bytes, or the length byte would promise more than
// follows.
QByteArray TQKDevCompMonitoring::CoefficientRecord(int Index, const QByteArray& CoefBytes) const
{
    QByteArray R;
    R.append(char(ConfigRecordKind));
    R.append(char(CoefReplySize));
    R.append(char(0));
    R.append(char(CompType & 0xFF));
    R.append(char(CoefficientReplyCode));
    R.append(char(Index));
    R.append(CoefBytes.left(CoefSize));
    return R;
}

// Keeps the information record and replaces everything else in ConfigText with records made from
// the current coefficients. The result is assembled separately because InformationRecord still
// reads the old text.
void TQKDevCompMonitoring::BuildCalibrationRecords()
{
    QByteArray Config = InformationRecord();
    const int Total = TotalCoefficients();
    for (int I = 0; I < Total; ++I)
        Config.append(CoefficientRecord(I, SingleToBE(Coefficients[I])));
    ConfigText = Config;
}

// Takes four bytes per coefficient off the front of CoefBytesIn, leaving the rest to the caller.
// With 10 bytes for three coefficients, two come from the bytes, the third from the stored value,
// two bytes remain and the result is false. An empty ConfigText consumes nothing and counts as
// complete.
bool TQKDevCompMonitoring::CalibrationRecordsFromBytes(QByteArray& CoefBytesIn, QByteArray& Config) const
{
    Config.clear();
    if (ConfigText.isEmpty())
        return true;
    Config = InformationRecord();
    bool Complete = true;
    const int Total = TotalCoefficients();
    for (int I = 0; I < Total; ++I) {
        QByteArray Bytes;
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
