/*
 * Puts a session's records on disk in two ways. The online log stays open in FFile: OpenOnlineLog
 * writes header and configuration, the FlushLog overloads and WriteGapRecord add records behind
 * them, and CloseLog ends it. FMutex guards FFile between these calls, while a corrected start
 * time is handed over through two atomics and written into the header by the next WriteBatch. The
 * static writers for offline logs and simulation files build their content in memory and pass it
 * to WriteWholeFile, so they use neither the open log nor the lock.
 */
#include "files/QKLogWriter.h"

#include "files/QKLogNames.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <algorithm>
#include <unistd.h>

using namespace QKLog;

namespace {
// 2^32 = 4294967296, the amount by which a 32-bit tick counter falls back at a wrap.
constexpr qint64 TickWrap = qint64(1) << 32;

// A record is one kind byte, one length byte and the data. The length is limited before it is
// written, so length and data agree and a reader can step to the next record: with a limit of 255,
// 300 bytes become length 255 and the first 255 bytes.
void AppendRecord(QByteArray& Out, quint8 Kind, const QByteArray& Data)
{
    const int length = std::min<int>(int(Data.size()), MaxRecordLength);
    Out.append(char(Kind));
    Out.append(char(length));
    Out.append(Data.constData(), length);
}

// RecordSize + OfflineRecordPrefix must fit the length byte; WriteOfflineLog checks that before
// the call. With 100 bytes of memory and a RecordSize of 30 the loop writes 3 records and leaves
// out the last 10 bytes.
QByteArray OfflineLogBytes(const TQKLogIdentity& Id, const QByteArray& ConfigRecords,
                           const QByteArray& MemoryData, int RecordSize, TDateTime StartTime)
{
    TQKLogHeader header;
    header.Kind = TQKHeaderKind::Offline;
    header.StartTime = StartTime;
    header.DeviceType = Id.DeviceType;
    header.IdentNo = Id.IdentNo;
    header.SimFlag = Id.Simulating;
    QByteArray out = header.Encode() + ConfigRecords;
    // Guards the division below; the content is then just header and configuration.
    if (RecordSize <= 0)
        return out;
    const qsizetype records = MemoryData.size() / RecordSize;
    out.reserve(out.size() + records * (RecordSize + OfflineRecordPrefix + RecordHeadSize));
    for (qsizetype i = 0; i < records; ++i) {
        out.append(char(lrData));
        // The zero-filled prefix counts in the length, so a reader that skips by length lands on
        // the next kind byte.
        out.append(char(RecordSize + OfflineRecordPrefix));
        out.append(OfflineRecordPrefix, '\0');
        out.append(MemoryData.constData() + i * RecordSize, RecordSize);
    }
    return out;
}
} // namespace

TQKLogWriter::~TQKLogWriter()
{
    CloseLog();
}

TQKFileResult TQKLogWriter::OpenOnlineLog(const TQKLogIdentity& Id, TDateTime SessionStart,
                                          const QByteArray& ConfigRecords,
                                          std::optional<TDateTime> CorrectedStart)
{
    std::lock_guard lock(FMutex);
    // Destroying the QFile closes the previous log, even when creating the new one fails below.
    FFile.reset();
    // A correction still pending belongs to the previous log and must not reach the new header,
    // which gets its own through CorrectedStart.
    FGPSTimePending = false;
    TQKFileResult r;
    const QString instrument = QKLogNames::InstrumentFolder(Id.DataFolder, Id.DeviceName, Id.IdentNo);
    // Types without an online log still get the instrument folder. FFile stays empty, so later
    // flushes write nothing.
    if (!QKLogNames::WritesOnlineLog(Id.DeviceType)) {
        FLogFolder = instrument;
        FLogFileName.clear();
        r.Ok = QKLogNames::EnsureFolder(instrument);
        if (!r.Ok)
            r.Message = "Cannot create the folder " + instrument;
        return r;
    }
    FLogFolder = QKLogNames::OnlineFolder(Id.DataFolder, Id.DeviceName, Id.IdentNo);
    // Set before the folder is made, so LogFileName() has a value on failure too; the free suffix
    // is looked up once the folder exists.
    FLogFileName = QKLogNames::LogBaseName(Id.DeviceName, Id.IdentNo, SessionStart);
    if (!QKLogNames::EnsureFolder(FLogFolder)) {
        r.Message = "Cannot create the log folder " + FLogFolder + "; the session runs without a log";
        FLastError = r.Message;
        return r;
    }
    FLogFileName = QKLogNames::FirstFreeLogName(FLogFolder, FLogFileName);
    r.FileName = FLogFolder + FLogFileName + QKLogNames::LogExt;
    auto file = std::make_unique<QFile>(r.FileName);
    if (!file->open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        r.Message = "Cannot create the log file " + r.FileName + ": " + file->errorString();
        FLastError = r.Message;
        return r;
    }
    TQKLogHeader header;
    header.Kind = TQKHeaderKind::Online;
    header.StartTime = SessionStart;
    header.CorrectedStartTime = CorrectedStart.value_or(SessionStart);
    header.DeviceType = Id.DeviceType;
    header.IdentNo = Id.IdentNo;
    header.SimFlag = Id.Simulating;
    // WriteAndSync works on FFile, so the file has to be handed over before the first write.
    FFile = std::move(file);
    if (!WriteAndSync(header.Encode() + ConfigRecords)) {
        r.Message = FLastError;
        return r;
    }
    r.Ok = true;
    return r;
}

void TQKLogWriter::CloseLog()
{
    std::lock_guard lock(FMutex);
    if (FFile) {
        // flush() hands Qt's buffer to the system and fsync() sends it on to the disk. Both need
        // the open file, so they come before the reset.
        FFile->flush();
        ::fsync(FFile->handle());
    }
    FFile.reset();
}

bool TQKLogWriter::IsOpen() const
{
    std::lock_guard lock(FMutex);
    return FFile != nullptr;
}

// Takes no lock, so the caller does not wait for a disk write. The time is stored before the flag:
// a flush that sees the flag then also reads the new time.
void TQKLogWriter::SetCorrectedStartTime(TDateTime CorrectedStart)
{
    FCorrectedStart = CorrectedStart;
    FGPSTimePending = true;
}

QString TQKLogWriter::LastError() const
{
    std::lock_guard lock(FMutex);
    return FLastError;
}

// Takes no lock itself: the callers already hold FMutex, and a std::mutex must not be locked twice
// by one thread.
void TQKLogWriter::SetError(const QString& Message)
{
    FLastError = Message;
}

// FMutex must be held and FFile must be set. A short write, a failed flush or a failed fsync all
// count as failure and leave their text in FLastError.
bool TQKLogWriter::WriteAndSync(const QByteArray& Bytes)
{
    // One write and one flush to the disk, so a crash loses at most this batch.
    if (FFile->write(Bytes) != Bytes.size() || !FFile->flush() || ::fsync(FFile->handle()) != 0) {
        SetError("Cannot write the log file " + FFile->fileName() + ": " + FFile->errorString());
        return false;
    }
    return true;
}

// Runs under the lock with FFile set. exchange() reads and clears the flag in one step, so a time
// set by another thread during the write raises it again for the next batch.
bool TQKLogWriter::RewriteCorrectedStart()
{
    if (!FGPSTimePending.exchange(false))
        return true;
    const qint64 end = FFile->size();
    // Overwrites just the BCD time inside the header, then returns to the end. Without the last
    // seek the next batch would land on top of the bytes behind that field.
    const bool ok = FFile->seek(CorrectedStartOffset) &&
                    FFile->write(DateTimeToBcd7(FCorrectedStart.load())) == BcdTimeSize && FFile->seek(end);
    if (!ok)
        SetError("Cannot write the corrected start time into " + FFile->fileName());
    return ok;
}

bool TQKLogWriter::WriteBatch(const QByteArray& Batch)
{
    std::lock_guard lock(FMutex);
    if (!FFile)
        return true;
    const bool ok = RewriteCorrectedStart();
    // The batch is written even when the header update failed, so samples are not held back by it;
    // the result still reports that failure.
    return WriteAndSync(Batch) && ok;
}

bool TQKLogWriter::FlushLog(const QByteArrayList& Payloads)
{
    QByteArray batch;
    // Upper bound for records cut to MaxRecordLength, so the batch does not have to grow in the
    // loop.
    batch.reserve(Payloads.size() * (MaxRecordLength + RecordHeadSize));
    for (const QByteArray& p : Payloads)
        AppendRecord(batch, lrData, p);
    return WriteBatch(batch);
}

// With RingSize 4, FlushIndex 2 and WriteIndex 1 the loop visits slots 2, 3 and 0. If 3 and 0 are
// empty, the batch holds the data of slot 2 and one gap record of 2. RingEntry is called before
// FMutex is taken, and slots are consumed even without an open log.
bool TQKLogWriter::FlushLog(const std::function<std::optional<QByteArray>(int)>& RingEntry, int RingSize,
                            int& FlushIndex, int WriteIndex)
{
    // An index outside the ring might never meet WriteIndex and the loop would not end. Equal
    // indexes are valid and mean there is nothing to flush.
    if (RingSize <= 0 || !(WriteIndex >= 0 && WriteIndex < RingSize) ||
        !(FlushIndex >= 0 && FlushIndex < RingSize))
        return false;
    QByteArray batch;
    quint32 gap = 0;
    // Ends a run of lost frames. It is called before a data record, to keep the order in time, and
    // once after the loop for a run that reaches WriteIndex.
    const auto endGap = [&] {
        if (gap > 0)
            AppendRecord(batch, lrGap, LongToBE(qint32(gap)));
        gap = 0;
    };
    while (FlushIndex != WriteIndex) {
        const std::optional<QByteArray> entry = RingEntry(FlushIndex);
        if (entry) {
            endGap();
            AppendRecord(batch, lrData, *entry);
        } else {
            ++gap;
        }
        FlushIndex = FlushIndex + 1 >= RingSize ? 0 : FlushIndex + 1;
    }
    endGap();
    return WriteBatch(batch);
}

// Example: last tick 4294967000, now 704, WrapCount 1. The difference plus 4294967296 is 1000 ms,
// which at an interval of 250 ms makes 4 samples. A WrapCount above 1 still adds a single wrap.
quint32 TQKLogWriter::GapSamples(qint64 LastRxTick, qint64 NowTick, int WrapCount, int IntervalMs)
{
    qint64 elapsed = NowTick - LastRxTick;
    if (WrapCount > 0)
        elapsed += TickWrap;
    // Ticks that do not advance give no gap, and an interval of 0 must not reach the division.
    if (elapsed <= 0 || IntervalMs <= 0)
        return 0;
    // The limit is applied in 64 bits, before the cast could cut off high bits.
    return quint32(std::min<qint64>(elapsed / IntervalMs, MaxGapSamples));
}

// Leaves a pending corrected start alone; that waits for the next WriteBatch.
bool TQKLogWriter::WriteGapRecord(quint32 Samples)
{
    std::lock_guard lock(FMutex);
    if (!FFile)
        return true;
    QByteArray rec;
    AppendRecord(rec, lrGap, LongToBE(qint32(std::min(Samples, MaxGapSamples))));
    return WriteAndSync(rec);
}

// QSaveFile writes to a temporary file that commit() renames to FileName. Returning earlier
// discards it, so an existing file keeps its old content.
TQKFileResult TQKLogWriter::WriteWholeFile(const QString& FileName, const QByteArray& Data)
{
    TQKFileResult r;
    r.FileName = FileName;
    QSaveFile file(FileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(Data) != Data.size() || !file.commit()) {
        r.Message = "Cannot write the file " + FileName + ": " + file.errorString();
        return r;
    }
    r.Ok = true;
    return r;
}

TQKFileResult TQKLogWriter::WriteOfflineLog(const TQKLogIdentity& Id, const QByteArray& ConfigRecords,
                                            const QByteArray& MemoryData, int RecordSize, TDateTime StartTime,
                                            const std::function<void(const QString&)>& BeforeWrite)
{
    const QString folder = QKLogNames::OfflineFolder(Id.DataFolder, Id.DeviceName, Id.IdentNo);
    TQKFileResult r;
    // A memory record longer than a length byte allows cannot be stored.
    if (RecordSize + OfflineRecordPrefix > MaxRecordLength) {
        r.Message = "The memory records are too long for a log file; the offline log was not written";
        return r;
    }
    if (!QKLogNames::EnsureFolder(folder)) {
        r.Message = "Cannot create the folder " + folder + "; the offline log was not written";
        return r;
    }
    // One name serves both the comments file and the log, so the two stay a pair.
    const QString name =
        QKLogNames::FirstFreeLogName(folder, QKLogNames::LogBaseName(Id.DeviceName, Id.IdentNo, StartTime));
    if (BeforeWrite)
        BeforeWrite(folder + name + QKLogNames::CommentsExt);
    return WriteWholeFile(folder + name + QKLogNames::LogExt,
                          OfflineLogBytes(Id, ConfigRecords, MemoryData, RecordSize, StartTime));
}

// The result is the device's record followed by the components in index order. That order matters:
// a channel takes its bytes from the front of what earlier channels left over.
QByteArray TQKLogWriter::ConfigRecordsFromCoefficients(TQKConfigSource& Config,
                                                       const QByteArray& CoefficientBytes)
{
    // Working copy, because the channels consume the bytes through a reference.
    QByteArray bytes = CoefficientBytes;
    QByteArray records = Config.DeviceConfigRecord();
    for (int i = 0; i < Config.ComponentCount(); ++i)
        records += Config.IsChannel(i) ? Config.CalibrationRecordsFromBytes(i, bytes) : Config.ConfigText(i);
    return records;
}

TQKFileResult TQKLogWriter::WriteOfflineLogWithConfig(const TQKLogIdentity& Id, TQKConfigSource& Config,
                                                      const QByteArray& CoefficientBytes,
                                                      const QByteArray& MemoryData, int RecordSize,
                                                      TDateTime StartTime,
                                                      const std::function<void(const QString&)>& BeforeWrite)
{
    // Without coefficient bytes the present configuration is stored, so the
    // file can still be opened and its components built.
    const QByteArray config = CoefficientBytes.isEmpty()
                                  ? Config.ConfigRecords()
                                  : ConfigRecordsFromCoefficients(Config, CoefficientBytes);
    return WriteOfflineLog(Id, config, MemoryData, RecordSize, StartTime, BeforeWrite);
}

bool TQKLogWriter::OfflineLogExists(const TQKLogIdentity& Id, const QString& TimeText)
{
    // A second read-out of the same start time got a suffix ("_1", ...).
    const QString Base = Id.DeviceName + '_' + QString::number(Id.IdentNo) + '_' + TimeText;
    const QDir Folder(QKLogNames::OfflineFolder(Id.DataFolder, Id.DeviceName, Id.IdentNo));
    if (Folder.exists(Base + QKLogNames::LogExt))
        return true;
    // The file pattern below also finds names such as Base_old or Base_1_2; this expression
    // accepts digits alone behind the underscore. Escaping keeps special characters in the device
    // name literal.
    const QRegularExpression Suffixed('^' + QRegularExpression::escape(Base) + "_[0-9]+" +
                                      QRegularExpression::escape(QKLogNames::LogExt) + '$');
    const QStringList Names = Folder.entryList({Base + "_*" + QKLogNames::LogExt}, QDir::Files);
    return std::any_of(Names.begin(), Names.end(),
                       [&](const QString& N) { return Suffixed.match(N).hasMatch(); });
}

// Contains no data records, and SimFlag is set whatever the caller's session is. The name has no
// free-suffix search, so a second call with the same names replaces the file.
TQKFileResult TQKLogWriter::WriteSimFile(const QString& DataFolder, const QString& ShortName,
                                         quint16 DeviceType, quint16 IdentNo, TDateTime SessionStart,
                                         const QByteArray& ConfigRecords)
{
    const QString folder = QKLogNames::SimFolder(DataFolder);
    if (!QKLogNames::EnsureFolder(folder)) {
        TQKFileResult r;
        r.Message = "Cannot create the folder " + folder + "; the simulation file was not written";
        return r;
    }
    TQKLogHeader header;
    header.Kind = TQKHeaderKind::Offline;
    header.StartTime = SessionStart;
    header.DeviceType = DeviceType;
    header.IdentNo = IdentNo;
    header.SimFlag = true;
    return WriteWholeFile(QKLogNames::SimFileName(DataFolder, ShortName, IdentNo),
                          header.Encode() + ConfigRecords);
}
