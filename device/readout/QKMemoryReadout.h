#pragma once
// The read-out of a data memory (118, 132, 133, 145, 146) without its
// window: the bytes used, the file directory, the read of the whole memory or
// of single files into offline logs, and clearing. The memory dialogs show
// its state and hand it their clicks.

#include "readout/QKBlockReader.h"
#include "readout/QKMemoryDirectory.h"
#include "readout/QKMemoryVariant.h"

class TQKMemoryReadout
{
  public:
    static constexpr int FileHeaderBytes = 11; // next address and start time
    // More than any instrument memory holds: a size above it is not read in one piece.
    static constexpr quint32 MaxWholeRead = quint32(1) << 30;

    TQKMemoryReadout(TQKMemoryReadoutHost& Host, const TQKMemoryVariant& Variant, quint32 MemorySize,
                     quint16 BlockSize, int CoefficientCount);

    // cmdGetMemoryUsed; false on a failed command or a count above the
    // memory size (reported).
    bool GetMemoryUsed();
    // HeaderRecords and HeaderBytes from the record size; false (reported)
    // when the record or block size is 0.
    bool ComputeHeader();
    // Start of the dialog: used bytes, header, and the directory unless
    // recording runs.
    void Start(bool RecordingActive);
    void GetMemDir();
    // cmdClearMemory; the directory is emptied on success.
    bool ClearMemory();
    // A listed file not saved yet, or a directory that may not list every file.
    bool HasUnsavedFiles() const;

    enum class TReadResult { Written, Cancelled, Failed, Nothing };
    // The whole memory, MemorySize bytes from address 0 whatever the used
    // count says (so a damaged count can still be rescued), as one offline
    // log with the present configuration.
    TReadResult ReadAllData(TDateTime Now);
    // The files of the given directory indexes, in order; each written file
    // is marked saved. A cancel ends the command without writing the file
    // being read.
    TReadResult ReadFiles(const QList<int>& Indexes);
    // One file; Nothing for a file without data (reported).
    TReadResult ReadFile(int Index);

    quint32 Used = 0;
    quint32 MemorySize;
    quint16 BlockSize;
    int HeaderSize = FileHeaderBytes;
    int HeaderRecords = 0;
    int HeaderBytes = 0;
    TQKMemoryDirectory Directory;
    const TQKMemoryVariant& Variant;

  private:
    bool Command(quint8 Code);
    bool SizesUsable();

    TQKMemoryReadoutHost& Host;
    TQKBlockReader Blocks;
};
