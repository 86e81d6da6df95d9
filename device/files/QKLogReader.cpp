#include "files/QKLogReader.h"

#include "files/QKLogNames.h"

#include <QBuffer>
#include <QFile>
#include <algorithm>
#include <cstring>
#include <unistd.h>

using namespace QKLog;

namespace {
// Small enough to stay in the cache and to come from memory used before: a
// fresh megabyte cost a page fault per 4 KB at every open, twice.
constexpr qint64 ScanBufferSize = 1 << 16;
constexpr qint64 MinScanBuffer = 2 * (RecordHeadSize + MaxRecordLength); // a whole record always fits
constexpr qint64 NoLimit = -1;

// Gaps stand for outages between a file's frames: the writer writes one gap
// record of at most ten days after a re-connection, and frames follow. So the
// gaps before a file's first data record may add up to ten days, and every
// data record allows ten days more; a file of gap records alone never makes
// the program hold more than ten days of empty samples for a few bytes.
constexpr qint64 GapAllowance(qint64 DataRecordsBefore)
{
    return MaxFileGapSamples * (DataRecordsBefore + 1);
}

// Each empty sample costs a time stamp and a value of every channel and view:
// a generous figure for an instrument of many channels.
constexpr qint64 BytesPerGapSample = 512;

// Nor may a file's gaps take more than a quarter of the machine's memory.
qint64 MemoryGapBound()
{
    static const qint64 Bound = [] {
        const long Pages = ::sysconf(_SC_PHYS_PAGES), PageSize = ::sysconf(_SC_PAGE_SIZE);
        if (Pages <= 0 || PageSize <= 0)
            return MaxFileGapSamples;
        return std::max(MaxFileGapSamples, qint64(Pages) * PageSize / 4 / BytesPerGapSample);
    }();
    return Bound;
}

qint64 GapBound(qint64 DataRecordsBefore)
{
    return std::min(GapAllowance(DataRecordsBefore), MemoryGapBound());
}

// Walks the records of a file through one buffer, refilled as it empties.
class TRecordScanner
{
  public:
    enum TStatus { Record, End, Cut };

    TRecordScanner(QIODevice& Source, qint64 Start, qint64 Limit)
        : FSource(Source), FLimit(Limit), FOffset(Start)
    {
        // No bigger than the file needs: small files are opened often.
        FSize = std::clamp(Source.size() - Start, MinScanBuffer, ScanBufferSize);
        FBuf.resize(FSize);
        FOk = Source.seek(Start);
    }

    // The next record: its kind, its data and the offset of its kind byte.
    // Cut: the record runs past the end; Data holds what there is of it.
    TStatus Next(quint8& Kind, QByteArrayView& Data, qint64& Offset)
    {
        Offset = FOffset + FHead;
        if (!Fill(RecordHeadSize)) {
            Data = QByteArrayView();
            Kind = Avail() > 0 ? quint8(FBuf[FHead]) : 0;
            return Avail() > 0 ? Cut : End;
        }
        Kind = quint8(FBuf[FHead]);
        const int length = quint8(FBuf[FHead + 1]);
        const bool whole = Fill(RecordHeadSize + length);
        const qint64 have = std::min<qint64>(Avail() - RecordHeadSize, length);
        Data = QByteArrayView(FBuf.constData() + FHead + RecordHeadSize, have);
        FHead += RecordHeadSize + have;
        return whole ? Record : Cut;
    }

    // Offset of the next unread byte.
    qint64 Position() const { return FOffset + FHead; }

  private:
    qint64 Avail() const { return FTail - FHead; }

    bool Fill(qint64 Need)
    {
        if (Avail() >= Need)
            return true;
        if (!FOk)
            return false;
        // Keep the unread rest at the front and read behind it.
        const qint64 rest = Avail();
        std::memmove(FBuf.data(), FBuf.constData() + FHead, size_t(rest));
        FOffset += FHead;
        FHead = 0;
        FTail = rest;
        while (FTail < Need) {
            qint64 room = FSize - FTail;
            if (FLimit != NoLimit)
                room = std::min(room, FLimit - (FOffset + FTail));
            if (room <= 0)
                break;
            const qint64 got = FSource.read(FBuf.data() + FTail, room);
            if (got <= 0)
                break;
            FTail += got;
        }
        return FTail >= Need;
    }

    QIODevice& FSource;
    qint64 FLimit;
    qint64 FOffset; // file offset of FBuf[0]
    qint64 FHead = 0;
    qint64 FTail = 0;
    bool FOk = false;
    qint64 FSize = 0;
    QByteArray FBuf;
};
// The first record of every file of the format: a configuration record at
// least as long as the shorter header form, with a start time in BCD digits.
QString HeaderFault(const QByteArray& Head)
{
    if (Head.size() < RecordHeadSize + OfflineHeaderLength || quint8(Head.at(0)) != lrConfig ||
        quint8(Head.at(1)) < OfflineHeaderLength)
        return QStringLiteral("it does not start with a header");
    int Field[BcdTimeSize] = {}; // ss nn hh dd mm yy cc
    for (int I = 0; I < BcdTimeSize; ++I) {
        const quint8 B = quint8(Head.at(StartTimeOffset + I));
        if ((B >> 4) > 9 || (B & 0x0F) > 9)
            return QStringLiteral("its start time is not valid");
        Field[I] = (B >> 4) * 10 + (B & 0x0F);
    }
    // A start of 0 (1899-12-30, as protocol files and erased memories have)
    // is a time like any other; only one that is no date is refused.
    TDateTime Date = 0, Time = 0;
    if (!TryEncodeDate(Field[5] + 100 * Field[6], Field[4], Field[3], Date) ||
        !TryEncodeTime(Field[2], Field[1], Field[0], 0, Time))
        return QStringLiteral("its start time is not valid");
    return QString();
}

} // namespace

TQKLogReader::TQKLogReader() = default;
TQKLogReader::~TQKLogReader() = default;

void TQKLogReader::Close()
{
    FSource.reset();
    FConfig.clear();
    FHeaderBytes.clear();
    FHeader = TQKLogHeader();
    FReplayIndex = 0;
    FDataOffset = 0;
    FMessage.clear();
}

void TQKLogReader::SetSource(std::unique_ptr<QIODevice> Source, bool IsLog)
{
    FSource = std::move(Source);
    FIsLog = IsLog;
}

bool TQKLogReader::Open(const QString& FileName)
{
    Close();
    const QKLogNames::TSplitName split = QKLogNames::SplitFileName(FileName);
    FFolder = split.Folder;
    FName = split.Name;
    FExt = split.Ext;
    auto file = std::make_unique<QFile>(FileName);
    if (!file->open(QIODevice::ReadOnly)) {
        FMessage = "Cannot open the file " + FileName + ": " + file->errorString();
        return false;
    }
    SetSource(std::move(file), QKLogNames::IsLogExt(FExt));
    const bool Ok = ReadHead();
    // A refusal and a warning alike name the file they are about.
    const QString Why = FMessage.isEmpty() ? QString() : FileName + QStringLiteral(": ") + FMessage;
    if (!Ok)
        Close();
    FMessage = Why;
    return Ok;
}

bool TQKLogReader::OpenData(const QByteArray& Data, bool IsLog)
{
    Close();
    FFolder.clear();
    FName.clear();
    FExt = IsLog ? QKLogNames::LogExt : "";
    auto buffer = std::make_unique<QBuffer>();
    buffer->setData(Data);
    buffer->open(QIODevice::ReadOnly);
    SetSource(std::move(buffer), IsLog);
    return ReadHead();
}

bool TQKLogReader::ReadHead()
{
    // Protocol files carry the header and configuration only at their start.
    const qint64 limit = FIsLog ? NoLimit : ProtocolFileReadSize;
    FSource->seek(0);
    const int headLength = GetByte(FSource->peek(RecordHeadSize), 2);
    const qint64 headSize = RecordHeadSize + headLength;
    FHeaderBytes = FSource->read(limit == NoLimit ? headSize : std::min(headSize, limit));
    FHeader = TQKLogHeader::Decode(FHeaderBytes);
    // Not a file of this format: refused before anything of it is shown.
    if (FHeaderBytes.size() < headSize) {
        FMessage = QStringLiteral("The file is not a log: it is shorter than its header");
        return false;
    }
    if (const QString Fault = HeaderFault(FHeaderBytes); !Fault.isEmpty()) {
        FMessage = QStringLiteral("The file is not a log: ") + Fault;
        return false;
    }
    // The configuration records follow the header up to the first other record.
    TRecordScanner scan(*FSource, headSize, limit);
    quint8 kind = 0;
    QByteArrayView data;
    qint64 offset = 0;
    FDataOffset = headSize;
    for (;;) {
        const auto status = scan.Next(kind, data, offset);
        if (status == TRecordScanner::End || kind != lrConfig)
            break;
        FConfig.emplace_back(data.toByteArray());
        FDataOffset = scan.Position();
        if (status == TRecordScanner::Cut) {
            if (FIsLog)
                FMessage = "The configuration of the file is incomplete";
            break;
        }
    }
    return true;
}

QByteArray TQKLogReader::ReplayReply(const QByteArray& Payload)
{
    if (FReplayIndex >= int(FConfig.size()) || Payload.size() < 2)
        return {};
    const QByteArray& reply = FConfig[size_t(FReplayIndex)];
    if (reply.size() < 2 || reply[0] != Payload[0] || reply[1] != Payload[1])
        return {};
    ++FReplayIndex;
    return reply;
}

TQKReplayResult TQKLogReader::ReplayLog(const TDataHandler& OnData, const TGapHandler& OnGap)
{
    TQKReplayResult r;
    if (!FSource || !FIsLog)
        return r;
    TRecordScanner scan(*FSource, FDataOffset, NoLimit);
    quint8 kind = 0;
    QByteArrayView data;
    qint64 offset = 0;
    auto stop = [&](const QString& why) {
        r.Complete = false;
        r.Message = why + " at byte " + QString::number(offset) + "; the replay ends there";
    };
    for (;;) {
        const auto status = scan.Next(kind, data, offset);
        if (status == TRecordScanner::End)
            break;
        if (status == TRecordScanner::Cut) {
            stop("The file ends inside a record");
            break;
        }
        if (kind == lrData) {
            ++r.DataRecords;
            if (OnData)
                OnData(data, offset);
        } else if (kind == lrGap) {
            const quint32 samples = data.size() == GapRecordLength
                                        ? (quint32(quint8(data[0])) << 24) |
                                              (quint32(quint8(data[1])) << 16) |
                                              (quint32(quint8(data[2])) << 8) | quint32(quint8(data[3]))
                                        : 0;
            if (data.size() != GapRecordLength || samples > MaxGapSamples) {
                stop("A damaged gap record");
                break;
            }
            if (r.GapSamples + samples > GapBound(r.DataRecords)) {
                stop(QStringLiteral("The gaps of the file add up to more than ten days for each data "
                                    "record before them (%1 samples)")
                         .arg(GapBound(r.DataRecords)));
                break;
            }
            ++r.GapRecords;
            r.GapSamples += samples;
            if (OnGap)
                OnGap(samples);
        }
        // Any other kind (a configuration record) is skipped.
    }
    return r;
}
