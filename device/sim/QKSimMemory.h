#pragma once
// The simulated memories that the memory dialogs read out: data memories
// (118, 132, 133, 145, 146) with their used-byte counts and the recording of
// 132 and 133, the file memory 139 and the protocol memories 140, 155, 156.

#include "core/QKFunctions.h"

#include <QByteArray>
#include <functional>
#include <map>
#include <optional>
#include <vector>

// The data bytes of a data frame with status 0 for a sample number.
using TQKSimRecordBuilder = std::function<QByteArray(qint64 SampleNo)>;

// Generated contents of a data memory as the recipe they are made from: a
// read-out works out only the records it covers, so a load need not make
// megabytes that are never read.
struct TQKSimGeneratedData
{
    // Head, then records from FirstSample, cut at Length bytes.
    struct TSegment
    {
        QByteArray Head;
        qint64 Length = 0;
        qint64 FirstSample = 0;
    };
    std::vector<TSegment> Segments;
    int RecordSize = 0; // every record is this long
    TQKSimRecordBuilder Record;
    qint64 Length = 0;              // the segments one after the other, cut at the memory size
    std::map<qint64, char> Patches; // bytes changed since, by offset

    // Appends bytes [From, From + Count) of the contents (inside Length).
    void AppendTo(QByteArray& Out, qint64 From, qint64 Count) const;
};

struct TQKSimDataMemory
{
    qint64 Size = 0;
    int BlockSize = 128;
    // never kept beyond Size: the memory is a ring; while Generated is set
    // its bytes come first and Contents holds only what was added after them
    QByteArray Contents;
    std::optional<TQKSimGeneratedData> Generated;
    qint64 Used = 0;
    qint64 OpenStart = 0;  // 1-based start of the open recording block
    qint64 OpenLength = 0; // its length so far
    QByteArray OpenHeader; // the header the next recording block starts with

    // The bytes held, generated ones included.
    qint64 Held() const { return (Generated ? Generated->Length : 0) + Contents.size(); }
};

class TQKSimMemory
{
  public:
    static constexpr int BlockSize = 128;
    static constexpr int FileCount = 40;
    static constexpr int FileSize = 800;
    static constexpr int ProtocolRecords = 1000;
    static constexpr int ProtocolLength = 32000;

    using TRecordBuilder = TQKSimRecordBuilder;

    TQKSimMemory();

    static bool IsMemoryType(quint16 Type);
    static bool IsDataMemory(quint16 Type);
    static bool IsProtocolMemory(quint16 Type);
    static int ProtocolRecordSize(quint16 Type);

    // Contents for the first memory type of a loaded file (t = the time of
    // loading); every other memory starts empty. Record must give the same
    // bytes whenever it is called: data-memory records are made when read.
    void Generate(quint16 Type, int RecordSize, const QByteArray& CoefBytes, TDateTime Now,
                  TRecordBuilder Record);

    // A data memory to change: its generated contents are made first.
    TQKSimDataMemory& Data(quint16 Type);
    const TQKSimDataMemory* FindData(quint16 Type) const;

    // One block of a data memory at byte address A; false when A is not below
    // the memory size.
    bool ReadDataBlock(quint16 Type, quint32 A, QByteArray& Block) const;
    // Code 133 of 132: closes the open block and opens a new one.
    void StartRecording132(int RecordSize, TDateTime Now);
    // Code 133 of 133: counters only.
    void StartRecording133(int RecordSize);
    // A data frame's data bytes while recording.
    void AppendRecord(const QByteArray& DataBytes);

    // The file and protocol memories are made on first use (they depend on
    // nothing but the type and the time of loading).
    QByteArray& FileMemory();
    void EraseFiles();
    bool EraseFile(int FileNo);
    // 128 bytes from A filled with 255 beyond the end; false when A is not
    // below the memory length.
    bool ReadFileBlock(quint32 A, QByteArray& Block);

    QByteArray& Protocol(quint16 Type);
    void EraseProtocol(quint16 Type);
    // From A when A is below the memory length, else 128 zero bytes.
    QByteArray ReadProtocolBlock(quint16 Type, quint32 A);

  private:
    std::map<quint16, TQKSimDataMemory> DataMemories;
    QByteArray Files;
    std::map<quint16, QByteArray> Protocols;
    quint16 UnmadeType = 0; // a file or protocol memory generated but not made yet
    TDateTime UnmadeTime = 0;

    static void MakeContents(TQKSimDataMemory& M);
    static void AppendContents(const TQKSimDataMemory& M, qint64 From, qint64 Count, QByteArray& Out);
    static void ReplaceContents(TQKSimDataMemory& M, qint64 Offset, const QByteArray& Bytes);
    static void GenerateBlocks(TQKSimDataMemory& M, int R,
                               std::vector<TQKSimGeneratedData::TSegment> Segments, TRecordBuilder Rec);
    void GenerateBlocks118(quint16 Type, int R, const QByteArray& CoefBytes, TDateTime T, TRecordBuilder Rec);
    void GenerateBlocks132(int R, TDateTime T, TRecordBuilder Rec);
    void GenerateBlocks146(int R, const QByteArray& CoefBytes, TDateTime T, TRecordBuilder Rec);
    void MakeUnmade();
    void GenerateFiles(TDateTime T);
    void GenerateProtocol140();
    void GenerateProtocol155(TDateTime T);
    void GenerateProtocol156();
};

// The smallest multiple of R that holds at least MinLength bytes (0 when R is 0).
qint64 SimHeaderLength(int R, int MinLength);
// A data-memory block header: end address, start time, optional coefficient
// bytes, then 255 up to the header length.
QByteArray SimBlockHeader(qint64 EndAddress, TDateTime Start, const QByteArray& CoefBytes,
                          qint64 HeaderLength);
