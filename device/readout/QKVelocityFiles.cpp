/*
 * Reads the velocity memory's numbered files and turns them into text. The memory is divided into
 * slots of equal size, so a file's address follows from its number. TQKVelocityMemory fetches a
 * slot through the block reader, has ParseFile decode it and keeps the records until a delete
 * command succeeds. The text functions work only on records already decoded and send nothing to
 * the instrument.
 */
#include "readout/QKVelocityFiles.h"

#include "comp/QKCommandCodes.h"
#include "files/QKLogNames.h"
#include "readout/QKMemoryDirectory.h"

namespace {
constexpr quint16 VelocityMemoryType = 139;
}

QList<VelocityRecord> QKVelocityFiles::ParseFile(const QByteArray& Data, int FileSize)
{
    QList<VelocityRecord> Records;
    // Integer division drops an incomplete record at the end, and the smaller of the two sizes
    // keeps the loop within the data received.
    const int Count = qMin<qsizetype>(FileSize, Data.size()) / RecordBytes;
    for (int K = 0; K < Count; ++K) {
        const QByteArray R = Data.mid(K * RecordBytes, RecordBytes);
        // An all-zero record marks the end of the used part; whatever follows it in the slot is
        // ignored.
        if (R == QByteArray(RecordBytes, '\0'))
            break;
        // The velocity is stored in thousandths: a word of 1234 becomes 1.234.
        Records.append({Bcd6ToDateTime(R, 1), float(GetWordBE(R, 7)) / 1000.0f});
    }
    return Records;
}

QString QKVelocityFiles::DateFormat(bool German)
{
    return German ? QStringLiteral("dd.mm.yyyy") : QStringLiteral("yyyy-mm-dd");
}

QString QKVelocityFiles::NumberText(int No)
{
    // Pads with zeros to three digits: 7 becomes "007", while 1000 keeps all four.
    return QString::asprintf("%3.3d", No);
}

QString QKVelocityFiles::VelocityText(float V)
{
    return QString::asprintf("%4.4f", double(V));
}

QStringList QKVelocityFiles::FileLines(const QString& DeviceName, quint16 IdentNo, int FileNo,
                                       const QList<VelocityRecord>& Records, bool German)
{
    QStringList L;
    // A file without records gives no lines at all, not even the heading.
    if (Records.isEmpty())
        return L;
    const QString No = QString::asprintf("%2.2d", FileNo);
    L << DeviceName + '_' + QString::number(IdentNo);
    if (German)
        L << "Datei " + No << QStringLiteral("Nr.  Datum\t Uhrzeit   Geschwindigkeit [m/s]");
    else
        L << "File " + No << QStringLiteral("No.  Date\t Time      Velocity [m/s]");
    const QString DateFmt = DateFormat(German);
    for (int K = 0; K < Records.size(); ++K)
        L << NumberText(K + 1) + "  " + FormatDateTime(DateFmt, Records[K].Time) + "  " +
                 FormatDateTime(TimeFormat, Records[K].Time) + "  " + VelocityText(Records[K].Velocity);
    return L;
}

QStringList QKVelocityFiles::AllFilesLines(const QString& DeviceName, quint16 IdentNo,
                                           const QList<QList<VelocityRecord>>& Files, bool German)
{
    QStringList L;
    // Files keep their own numbers when earlier ones are empty; an empty file adds just the blank
    // separator line.
    for (int N = 1; N <= Files.size(); ++N)
        L << FileLines(DeviceName, IdentNo, N, Files[N - 1], German) << QString();
    return L;
}

// FileNo 3 ends the name with "_File03"; 0 or less stands for all files and gives "_All".
QString QKVelocityFiles::ProposedName(const QString& DeviceName, quint16 IdentNo, TDateTime First, int FileNo)
{
    return DeviceName + '_' + QString::number(IdentNo) + '_' + QKMemoryDirectory::TimeText(First) +
           (FileNo > 0 ? "_File" + QString::asprintf("%2.2d", FileNo) : QStringLiteral("_All"));
}

QByteArray QKVelocityFiles::TextFileBytes(const QStringList& Lines)
{
    QByteArray B;
    for (const QString& S : Lines)
        B += S.toUtf8() + '\n';
    return B;
}

TQKVelocityMemory::TQKVelocityMemory(TQKMemoryReadoutHost& Host, quint16 FileCount, quint16 FileSize,
                                     quint16 BlockSize)
    : FileCount(FileCount), FileSize(FileSize), BlockSize(BlockSize), Host(Host),
      Blocks(Host, VelocityMemoryType, cmdReadFileBlock)
{
    // One slot per file from the start, so Files[N - 1] is valid for each N from 1 to FileCount.
    Files.resize(FileCount);
}

bool TQKVelocityMemory::Usable() const
{
    // A file size of 0 would otherwise pass as a successful read of no blocks.
    if (FileSize == 0 || BlockSize == 0) {
        Host.ShowMessage(QStringLiteral("The memory reports a file or block size of 0; it cannot be read."));
        return false;
    }
    return true;
}

bool TQKVelocityMemory::ReadFile(int N)
{
    if (N < 1 || N > FileCount)
        return false;
    // Records already held are not read again. A file that proved empty looks the same as an
    // unread one and is requested anew.
    if (!Files[N - 1].isEmpty())
        return true;
    if (!Usable())
        return false;
    QByteArray Data;
    // File numbers start at 1: with a FileSize of 4096, file 3 starts at 8192. The product of two
    // 16-bit values fits into 32 bits.
    const quint32 Start = quint32(FileSize) * quint32(N - 1);
    // Nobody can cancel a single file's read: the cancel flag stays clear.
    if (Blocks.ReadRange(Start, FileSize, BlockSize, Data) != TQKBlockReader::TRangeResult::Done)
        return false;
    Files[N - 1] = QKVelocityFiles::ParseFile(Data, FileSize);
    return true;
}

QList<int> TQKVelocityMemory::ReadAllFiles()
{
    QList<int> Failed;
    for (int N = 1; N <= FileCount; ++N) {
        Host.ProcessMessages();
        // A failed file is noted by its number and the loop goes on, so one bad file does not
        // prevent reading the others.
        if (!ReadFile(N))
            Failed.append(N);
        Host.Progress(N, FileCount);
    }
    Host.Progress(0, FileCount);
    return Failed;
}

bool TQKVelocityMemory::DeleteAllFiles()
{
    QByteArray P = WordToBE(VelocityMemoryType);
    P.append(char(cmdDeleteAllFiles));
    if (Host.SendCommand(P) != 1)
        return false;
    // Cleared only after the instrument confirms. The slots themselves remain, so the file numbers
    // stay usable.
    for (auto& F : Files)
        F.clear();
    return true;
}

bool TQKVelocityMemory::DeleteFile(int N)
{
    if (N < 1 || N > FileCount)
        return false;
    QByteArray P = WordToBE(VelocityMemoryType);
    P.append(char(cmdDeleteFile));
    // The command carries the file number counted from 1, not the list index.
    P.append(WordToBE(quint16(N)));
    if (Host.SendCommand(P) != 1)
        return false;
    Files[N - 1].clear();
    return true;
}
