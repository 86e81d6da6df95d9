/*
 * Runs the read-out of one data memory through its host. Start asks for the bytes used, derives
 * the header length from the record size and then walks the directory; the file reads depend on
 * both results. Data comes through the block reader and goes to the host's log writers, and a file
 * counts as saved only once its log is written. Failures found here are mostly reported as
 * messages, while the return values tell the caller whether to go on.
 */
#include "readout/QKMemoryReadout.h"

#include "comp/QKCommandCodes.h"

// A coefficient memory has 4 more header bytes per coefficient: 10 coefficients give 11 + 40 = 51.
// Variant is kept as a reference, so it must outlive this object.
TQKMemoryReadout::TQKMemoryReadout(TQKMemoryReadoutHost& Host, const TQKMemoryVariant& Variant,
                                   quint32 MemorySize, quint16 BlockSize, int CoefficientCount)
    : MemorySize(MemorySize), BlockSize(BlockSize),
      HeaderSize(Variant.WithCoefficients ? FileHeaderBytes + 4 * CoefficientCount : FileHeaderBytes),
      Variant(Variant), Host(Host), Blocks(Host, Variant.Type, cmdReadMemoryBlock)
{
}

bool TQKMemoryReadout::Command(quint8 Code)
{
    QByteArray P = WordToBE(Variant.Type);
    P.append(char(Code));
    return Host.SendCommand(P) == 1;
}

bool TQKMemoryReadout::GetMemoryUsed()
{
    if (!Command(cmdGetMemoryUsed))
        return false;
    const quint32 U = quint32(GetLongBE(Host.LastReply(), 4));
    if (U > MemorySize) {
        // Which files it holds is unknown now: clearing it asks as for unsaved files.
        Directory.Incomplete = true;
        Host.ShowMessage(
            QStringLiteral("The memory is inconsistent: %1 bytes used of %2.\r\n"
                           "No files are listed; \"Read complete Memory\" still reads all of it, "
                           "and clearing it makes it usable again.")
                .arg(U)
                .arg(MemorySize));
        return false;
    }
    // Set only after the check, so a refused count or a failed command leaves the previous value.
    Used = U;
    return true;
}

bool TQKMemoryReadout::SizesUsable()
{
    if (BlockSize == 0 || Host.RecordSize() <= 0) {
        Host.ShowMessage(
            BlockSize == 0 ? QStringLiteral("The memory reports a block size of 0; it cannot be read.")
                           : QStringLiteral("The data records have a size of 0; the memory cannot be read."));
        return false;
    }
    return true;
}

bool TQKMemoryReadout::ComputeHeader()
{
    // Cleared first: if the sizes are unusable, HeaderBytes stays 0 and ReadFile refuses to run.
    HeaderRecords = 0;
    HeaderBytes = 0;
    if (!SizesUsable()) {
        // No directory can be read: files of a used memory stay unlisted.
        Directory.Incomplete = Directory.Incomplete || Used > 0;
        return false;
    }
    const int R = Host.RecordSize();
    // Data begins on a record boundary, so the header is rounded up to whole records: 51 bytes
    // with records of 32 give 2 records, 64 bytes.
    HeaderRecords = qMax(1, (HeaderSize + R - 1) / R);
    HeaderBytes = HeaderRecords * R;
    return true;
}

void TQKMemoryReadout::Start(bool RecordingActive)
{
    Used = 0;
    if (!GetMemoryUsed())
        return;
    if (!ComputeHeader())
        return;
    // The directory is skipped only when this memory can record and a recording runs; a memory
    // without recording is listed regardless of the flag.
    if (Variant.HasDirectory && !(Variant.HasRecording && RecordingActive))
        GetMemDir();
}

void TQKMemoryReadout::GetMemDir()
{
    Directory = {};
    if (BlockSize < FileHeaderBytes && Used > 0) {
        Host.ShowMessage(QStringLiteral("The memory's blocks are too short to hold a file header."));
        return;
    }
    // The walk gets two callbacks: one reads the 11 header bytes as a single block, which must
    // arrive complete, the other marks files whose offline log already exists.
    Directory = QKMemoryDirectory::Walk(
        Used, MemorySize, Variant.LastMayPointAtUsed,
        [this](quint32 A, QByteArray& H) { return Blocks.Read(A, FileHeaderBytes, H); },
        [this](const QString& T) { return Host.OfflineLogExists(T); });
    if (!Directory.Inconsistency.isEmpty())
        Host.ShowMessage(Directory.Inconsistency);
    else if (Directory.ReadFailed)
        Host.ShowMessage(QStringLiteral("Reading the memory's directory failed; "
                                        "the memory may hold files that are not listed."));
}

bool TQKMemoryReadout::ClearMemory()
{
    if (!Command(cmdClearMemory))
        return false;
    // The reply to the clear command carries the used count at the same position as the reply to
    // cmdGetMemoryUsed.
    Used = quint32(GetLongBE(Host.LastReply(), 4));
    Directory = {};
    return true;
}

bool TQKMemoryReadout::HasUnsavedFiles() const
{
    // Files that could not be listed count as unsaved, so the answer is true even when every
    // listed file is saved.
    if (Directory.Incomplete)
        return true;
    for (const MemDirEntry& E : Directory.Entries)
        if (!E.Saved)
            return true;
    return false;
}

TQKMemoryReadout::TReadResult TQKMemoryReadout::ReadAllData(TDateTime Now)
{
    if (!SizesUsable())
        return TReadResult::Failed;
    if (MemorySize == 0) {
        Host.ShowMessage(QStringLiteral("The memory reports a size of 0; there is nothing to read."));
        return TReadResult::Nothing;
    }
    // Checked before any block is requested, because the whole memory is collected in one byte
    // array.
    if (MemorySize > MaxWholeRead) {
        Host.ShowMessage(
            QStringLiteral("The memory reports a size of %1 bytes; it cannot be read in one piece.")
                .arg(MemorySize));
        return TReadResult::Failed;
    }
    QByteArray Data;
    // Each block adds what the instrument sends of it, as the memory holds it.
    const TQKBlockReader::TRangeResult R = Blocks.ReadRange(0, MemorySize, BlockSize, Data, true);
    // Resets the progress display before the result is looked at, so this happens after a cancel
    // or failure too.
    Host.Progress(0, 1);
    if (R == TQKBlockReader::TRangeResult::Cancelled)
        return TReadResult::Cancelled;
    if (R == TQKBlockReader::TRangeResult::Failed) {
        Host.ShowMessage(QStringLiteral("Reading the memory failed; nothing was written."));
        return TReadResult::Failed;
    }
    // The whole memory is not split into files, so no coefficient bytes are passed along.
    const bool Ok = Variant.WithCoefficients ? Host.WriteOfflineLogWithConfig({}, Data, Now)
                                             : Host.WriteOfflineLog(Data, Now);
    return Ok ? TReadResult::Written : TReadResult::Failed;
}

TQKMemoryReadout::TReadResult TQKMemoryReadout::ReadFile(int Index)
{
    if (Index < 0 || Index >= Directory.Entries.size() || !SizesUsable() || HeaderBytes <= 0)
        return TReadResult::Failed;
    MemDirEntry& E = Directory.Entries[Index];
    const QString Name = QKMemoryDirectory::TimeText(E.StartTime);
    // This also protects the unsigned subtractions below: past this point Size is larger than
    // HeaderBytes and so larger than Skip.
    if (E.Size <= quint32(HeaderBytes)) {
        Host.ShowMessage("File \" " + Name + " \" has no data!");
        return TReadResult::Nothing;
    }
    // The coefficient memories are read from just after the fixed header
    // part, so the coefficients come with the data.
    const quint32 Skip = Variant.WithCoefficients ? FileHeaderBytes : quint32(HeaderBytes);
    QByteArray Data;
    // Short blocks are not accepted here, unlike in ReadAllData: one incomplete reply fails the
    // file and nothing is written.
    const TQKBlockReader::TRangeResult R = Blocks.ReadRange(E.Address + Skip, E.Size - Skip, BlockSize, Data);
    if (R == TQKBlockReader::TRangeResult::Cancelled)
        return TReadResult::Cancelled;
    if (R == TQKBlockReader::TRangeResult::Failed) {
        Host.ShowMessage("Reading the file \"" + Name + "\" failed; it was not written.");
        return TReadResult::Failed;
    }
    bool Ok;
    if (Variant.WithCoefficients) {
        // Coefficients plus the padding up to the record boundary. With 10 coefficients and
        // records of 32, HeaderBytes is 64 and this is 53; a file of 164 bytes is read as 153, of
        // which 53 go to the coefficients and 100 to the data.
        const int CoefLength = HeaderBytes - FileHeaderBytes;
        Ok = Host.WriteOfflineLogWithConfig(Data.left(CoefLength), Data.mid(CoefLength, E.Size - HeaderBytes),
                                            E.StartTime);
    } else {
        Ok = Host.WriteOfflineLog(Data, E.StartTime);
    }
    if (!Ok)
        return TReadResult::Failed;
    // E refers to the entry in Directory, so HasUnsavedFiles sees the change.
    E.Saved = true;
    return TReadResult::Written;
}

TQKMemoryReadout::TReadResult TQKMemoryReadout::ReadFiles(const QList<int>& Indexes)
{
    // An empty list, or files that all lack data, give Nothing; one written file is enough for
    // Written.
    TReadResult Last = TReadResult::Nothing;
    for (int I : Indexes) {
        const TReadResult R = ReadFile(I);
        Host.Progress(0, 1);
        // The remaining files are not tried, but those already written stay marked as saved.
        if (R == TReadResult::Cancelled || R == TReadResult::Failed)
            return R;
        if (R == TReadResult::Written)
            Last = R;
    }
    return Last;
}
