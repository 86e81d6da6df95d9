/*
 * Keeps the simulated memories and serves them in blocks. Generate resets everything and prepares
 * one memory type: a data memory gets a list of segments whose bytes are worked out when read,
 * while a file or protocol memory is only noted and then made by MakeUnmade on first access. Reads
 * of data memories join generated bytes, patches and appended contents. Recording adds headers and
 * records behind them and moves the counters of 132 and 133 together. Used counts all bytes
 * recorded, while the bytes held stop at Size, so the two can differ.
 */
#include "sim/QKSimMemory.h"

#include "sim/QKSimChannels.h"

#include <cmath>

namespace {

constexpr qint64 DataMemorySize = 1048576;
constexpr qint64 LargeDataMemorySize = 16777216;
constexpr int MinHeader = 11; // end address and start time
constexpr char Filler = '\xFF';
// At 8 bytes an entry these fill 4000 bytes, the first 5 of the 40 files.
constexpr int FileEntries = 500;
// Serves both as the number of records generated for 140 and as the number of zeroed records that
// EraseProtocol leaves.
constexpr int ProtocolErasedRecords = 28;
constexpr TDateTime ProtocolBaseDay = 3900.0;

// One generated recording block of exactly Count records of R bytes (its
// header counted in), data records numbered from FirstSample.
struct TBlockPlan
{
    // Offset just behind the block, which is where the next one starts; 0 in the last block of 118
    // and 145.
    qint64 EndAddress;
    TDateTime Start;
    qint64 Count;
    qint64 FirstSample;
};

TQKSimGeneratedData::TSegment Block(const TBlockPlan& P, int R, qint64 HeaderLength,
                                    const QByteArray& CoefBytes)
{
    return {SimBlockHeader(P.EndAddress, P.Start, CoefBytes, HeaderLength), P.Count * R, P.FirstSample};
}

// Whatever does not fit below Size is dropped, not wrapped to the start; callers still advance
// Used by the full length.
void AppendBounded(TQKSimDataMemory& M, const QByteArray& Bytes)
{
    const qint64 Room = M.Size - M.Held();
    if (Room > 0)
        M.Contents.append(Bytes.left(static_cast<qsizetype>(qMin<qint64>(Room, Bytes.size()))));
}

QByteArray Bcd7(TDateTime T)
{
    return DateTimeToBcd7(T);
}
// seconds, minutes, hours
QByteArray BcdSSNNHH(TDateTime T)
{
    return Bcd7(T).left(3);
}
// minutes, hours
QByteArray BcdNNHH(TDateTime T)
{
    return Bcd7(T).mid(1, 2);
}
// day, month, year, century
QByteArray BcdDate(TDateTime T)
{
    return Bcd7(T).mid(3, 4);
}
// Unlike the BCD slices above, these are plain binary: 30 minutes becomes the byte 1E hex, not 30
// hex.
QByteArray PlainNNHH(int Minutes, int Hours)
{
    return QByteArray(1, static_cast<char>(Minutes)) + QByteArray(1, static_cast<char>(Hours));
}

void PadTo(QByteArray& B, int Length, char With)
{
    if (B.size() < Length)
        B.append(QByteArray(Length - B.size(), With));
}

} // namespace

qint64 SimHeaderLength(int R, int MinLength)
{
    if (R <= 0)
        return 0;
    // Rounds up to whole records so that the data behind a header stays aligned: for R = 8 and
    // MinLength = 11, 18 / 8 gives 2 and the header takes 16 bytes.
    return ((MinLength + R - 1) / R) * static_cast<qint64>(R);
}

QByteArray SimBlockHeader(qint64 EndAddress, TDateTime Start, const QByteArray& CoefBytes,
                          qint64 HeaderLength)
{
    // End address (4 bytes) and time (7) make up MinHeader. Padding never shortens, so
    // HeaderLength must also have room for the coefficient bytes.
    QByteArray H = LongToBE(static_cast<qint32>(EndAddress)) + DateTimeToBcd7(Start) + CoefBytes;
    PadTo(H, static_cast<int>(HeaderLength), Filler);
    return H;
}

// Walks the segments with Base as the offset of the current one, and copies per step a piece of a
// head or of a single record. Patches go on last, because they must override the generated bytes.
void TQKSimGeneratedData::AppendTo(QByteArray& Out, qint64 From, qint64 Count) const
{
    const qsizetype OutStart = Out.size();
    const qint64 To = From + Count;
    qint64 Base = 0;
    for (const TSegment& S : Segments) {
        const qint64 End = Base + S.Length;
        for (qint64 At = qMax(From, Base); At < qMin(To, End);) {
            const qint64 Local = At - Base;
            const qint64 Left = qMin(To, End) - At;
            qint64 Taken = 0;
            if (Local < S.Head.size()) {
                Taken = qMin<qint64>(Left, S.Head.size() - Local);
                Out.append(S.Head.constData() + Local, static_cast<qsizetype>(Taken));
            } else {
                // With a 16-byte head and 8-byte records, local offset 34 gives InRecords 18: byte
                // 2 of record FirstSample + 2. Record must return at least RecordSize bytes, since
                // the copy relies on that length.
                const qint64 InRecords = Local - S.Head.size();
                const qint64 Skip = InRecords % RecordSize;
                const QByteArray Bytes = Record(S.FirstSample + InRecords / RecordSize);
                Taken = qMin<qint64>(Left, RecordSize - Skip);
                Out.append(Bytes.constData() + Skip, static_cast<qsizetype>(Taken));
            }
            At += Taken;
        }
        Base = End;
        if (Base >= To)
            break;
    }
    // Patch keys are offsets in the whole contents, so they are shifted by From and by what Out
    // held before the call.
    for (auto It = Patches.lower_bound(From); It != Patches.end() && It->first < To; ++It)
        Out[OutStart + static_cast<qsizetype>(It->first - From)] = It->second;
}

TQKSimMemory::TQKSimMemory()
{
    // Only these five types get a size. Generate keeps the sizes when it resets the rest.
    for (quint16 T : {118, 132, 133, 146})
        DataMemories[T].Size = DataMemorySize;
    DataMemories[145].Size = LargeDataMemorySize;
}

bool TQKSimMemory::IsMemoryType(quint16 Type)
{
    // 133 is left out here although IsDataMemory includes it: Generate makes no contents for it,
    // and recording moves only its counters.
    return Type == 118 || Type == 132 || Type == 139 || Type == 140 || Type == 145 || Type == 146 ||
           Type == 155 || Type == 156;
}

bool TQKSimMemory::IsDataMemory(quint16 Type)
{
    return Type == 118 || Type == 132 || Type == 133 || Type == 145 || Type == 146;
}

bool TQKSimMemory::IsProtocolMemory(quint16 Type)
{
    return Type == 140 || Type == 155 || Type == 156;
}

int TQKSimMemory::ProtocolRecordSize(quint16 Type)
{
    return Type == 140 ? 32 : 64;
}

const TQKSimDataMemory* TQKSimMemory::FindData(quint16 Type) const
{
    const auto It = DataMemories.find(Type);
    return It == DataMemories.end() ? nullptr : &It->second;
}

void TQKSimMemory::Generate(quint16 Type, int RecordSize, const QByteArray& CoefBytes, TDateTime Now,
                            TRecordBuilder Record)
{
    // contents stay until the next load, which renews them all
    for (auto& [T, M] : DataMemories) {
        // Size is the one value that outlives a load; counters, open header and patches all start
        // afresh.
        const qint64 Size = M.Size;
        M = TQKSimDataMemory{};
        M.Size = Size;
    }
    Files.clear();
    Protocols.clear();
    UnmadeType = 0;
    switch (Type) {
    case 118:
    case 145:
        GenerateBlocks118(Type, RecordSize, Type == 145 ? CoefBytes : QByteArray(), Now, std::move(Record));
        break;
    case 132:
        GenerateBlocks132(RecordSize, Now, std::move(Record));
        break;
    case 146:
        GenerateBlocks146(RecordSize, CoefBytes, Now, std::move(Record));
        break;
    case 139:
    case 140:
    case 155:
    case 156:
        // Just the type and time are noted. Every function that touches Files or Protocols must
        // call MakeUnmade before it does so.
        UnmadeType = Type;
        UnmadeTime = Now;
        break;
    default:
        break;
    }
}

void TQKSimMemory::GenerateBlocks(TQKSimDataMemory& M, int R,
                                  std::vector<TQKSimGeneratedData::TSegment> Segments, TRecordBuilder Rec)
{
    qint64 Total = 0;
    for (const auto& S : Segments)
        Total += S.Length;
    M.Contents.clear();
    // The length is cut at the memory size here, so the segments themselves may describe more than
    // is ever read.
    M.Generated =
        TQKSimGeneratedData{std::move(Segments), R, std::move(Rec), qBound<qint64>(0, Total, M.Size), {}};
}

void TQKSimMemory::GenerateBlocks118(quint16 Type, int R, const QByteArray& CoefBytes, TDateTime T,
                                     TRecordBuilder Rec)
{
    // without data channels there are no records to fill a memory with
    if (R <= 0)
        return;
    TQKSimDataMemory& M = DataMemories[Type];
    const qint64 HLen = SimHeaderLength(R, MinHeader + static_cast<int>(CoefBytes.size()));
    const qint64 H = HLen / R;
    // Counts include the header: 2088 + 268 + 22 = 2378 records, which is Used below. For R = 8
    // the header takes H = 2 records, so the first block has 16704 bytes and its data begin with
    // sample 20.
    const TBlockPlan Plans[] = {{2088LL * R, T - 22.728, 2088, H + 18},
                                {2356LL * R, T - 11.529, 268, H + 305},
                                {0, T - 2.5, 22, H + 220}};
    std::vector<TQKSimGeneratedData::TSegment> Segments;
    for (const TBlockPlan& P : Plans)
        Segments.push_back(Block(P, R, HLen, CoefBytes));
    GenerateBlocks(M, R, std::move(Segments), std::move(Rec));
    M.Used = 2378LL * R;
}

void TQKSimMemory::GenerateBlocks132(int R, TDateTime T, TRecordBuilder Rec)
{
    if (R <= 0)
        return;
    TQKSimDataMemory& M = DataMemories[132];
    const qint64 HLen = SimHeaderLength(R, MinHeader);
    const qint64 H = HLen / R;
    const TBlockPlan Plans[] = {{9800LL * R, T - 29.728, 9800, H + 305},
                                {10068LL * R, T - 8.529, 268, H + 18}};
    std::vector<TQKSimGeneratedData::TSegment> Segments;
    for (const TBlockPlan& P : Plans)
        Segments.push_back(Block(P, R, HLen, QByteArray()));
    // The open block consists of its header alone, with end address 0. The copy kept in OpenHeader
    // is the template for later recordings.
    M.OpenHeader = SimBlockHeader(0, T, QByteArray(), HLen);
    Segments.push_back({M.OpenHeader, M.OpenHeader.size(), 0});
    GenerateBlocks(M, R, std::move(Segments), std::move(Rec));
    // OpenStart is 1-based, hence the + 1; the 0-based offset equals the end address of the block
    // before.
    M.OpenStart = 10068LL * R + 1;
    M.OpenLength = HLen;
    M.Used = 10068LL * R + HLen;
}

void TQKSimMemory::GenerateBlocks146(int R, const QByteArray& CoefBytes, TDateTime T, TRecordBuilder Rec)
{
    if (R <= 0)
        return;
    TQKSimDataMemory& M = DataMemories[146];
    const qint64 HLen = SimHeaderLength(R, MinHeader + static_cast<int>(CoefBytes.size()));
    // HLen is a multiple of R, so the divisions in the plans are exact. For R = 8 without
    // coefficients HLen is 16, End1 54416 and End2 56576, giving 6802 and 270 records with the
    // headers counted in.
    const qint64 End1 = 6800LL * R + HLen;
    const qint64 End2 = End1 + HLen + 268LL * R;
    // here the records are counted after the header
    const TBlockPlan Plans[] = {{End1, T - 29.728, End1 / R, 306}, {End2, T - 8.529, (End2 - End1) / R, 19}};
    std::vector<TQKSimGeneratedData::TSegment> Segments;
    for (const TBlockPlan& P : Plans)
        Segments.push_back(Block(P, R, HLen, CoefBytes));
    GenerateBlocks(M, R, std::move(Segments), std::move(Rec));
    M.Used = End2;
}

void TQKSimMemory::MakeUnmade()
{
    // Cleared before anything is made, so the contents are generated once and later calls leave
    // changes to them alone.
    const quint16 Type = UnmadeType;
    UnmadeType = 0;
    switch (Type) {
    case 139:
        GenerateFiles(UnmadeTime);
        break;
    case 140:
        GenerateProtocol140();
        break;
    case 155:
        GenerateProtocol155(UnmadeTime);
        break;
    case 156:
        GenerateProtocol156();
        break;
    default:
        break;
    }
}

QByteArray& TQKSimMemory::FileMemory()
{
    MakeUnmade();
    return Files;
}

QByteArray& TQKSimMemory::Protocol(quint16 Type)
{
    MakeUnmade();
    return Protocols[Type];
}

void TQKSimMemory::GenerateFiles(TDateTime T)
{
    struct TBand
    {
        // Highest entry number of the band. The last band must reach FileEntries, or the search
        // below would run off the table.
        int Last;
        double D;
        double F;
    };
    constexpr TBand Bands[] = {
        {100, 22, 0.25}, {200, 18, 0.75}, {300, 14, 0.1}, {400, 9, 0.3}, {500, 4, 0.925}};
    Files.clear();
    for (int N = 1; N <= FileEntries; ++N) {
        const TBand* B = &Bands[0];
        // Entry 150 falls into the second band and is dated T - 18 - 150 - 0.75, which is 168.75
        // days before loading.
        while (N > B->Last)
            ++B;
        // The instrument's record: BCD ss nn hh dd mm yy, velocity in mm/s.
        Files.append(DateTimeToBcd7(T - B->D - N - B->F).left(6));
        Files.append(WordToBE(static_cast<quint16>(SimWave(0.8, 15, 120, N))));
    }
    PadTo(Files, FileCount * FileSize, '\0');
}

void TQKSimMemory::GenerateProtocol140()
{
    QByteArray& P = Protocols[140];
    for (int K = 0; K < ProtocolErasedRecords; ++K) {
        // Starts run from day 3780.35 to 3888.35 in steps of four days, whatever the time of
        // loading. The fields below add up to exactly 32 bytes, so this record needs no padding.
        const TDateTime Start = ProtocolBaseDay - 120 + 4 * K + 0.35;
        QByteArray Rec = BcdSSNNHH(Start) + BcdDate(Start);
        Rec += SingleToBE(10.13f) + SingleToBE(0.5f) + SingleToBE(20.0f + K) + SingleToBE(5.0f);
        Rec += BcdSSNNHH(Start + 0.2) + SingleToBE(40.0f + K);
        Rec += QByteArray(1, static_cast<char>(K % 3 == 0 ? 0x02 : 0)) + QByteArray(1, '\x80');
        P += Rec;
    }
    // The 28 records take 896 bytes; the zeros behind them stand for unused records.
    PadTo(P, ProtocolLength, '\0');
}

void TQKSimMemory::GenerateProtocol155(TDateTime T)
{
    QByteArray& P = Protocols[155];
    // Whole days, so that the records start at 09:36 on the day before loading and three days
    // earlier. The first 32 bytes are laid out as in 140; the additional fields end at byte 51 and
    // zeros fill the rest.
    const TDateTime DayBefore = std::floor(T) - 1;
    for (int K = 0; K < 2; ++K) {
        const TDateTime Start = DayBefore - 3 * K + 0.4;
        QByteArray Rec = BcdSSNNHH(Start) + BcdDate(Start);
        Rec += SingleToBE(10.13f) + SingleToBE(0.5f) + SingleToBE(30.0f) + SingleToBE(10.0f);
        Rec += BcdSSNNHH(Start + 0.2) + SingleToBE(45.0f);
        Rec += QByteArray(1, '\0') + QByteArray(1, '\x08');
        Rec += SingleToBE(30.5f) + SingleToBE(9.8f);
        Rec += BcdNNHH(Start) + BcdSSNNHH(Start + 0.001) + PlainNNHH(30, 4);
        Rec += QByteArray(1, '\x10') + PlainNNHH(31, 4);
        Rec += QByteArray(1, '7');
        PadTo(Rec, 64, '\0');
        P += Rec;
    }
    PadTo(P, ProtocolLength, '\0');
}

void TQKSimMemory::GenerateProtocol156()
{
    QByteArray& P = Protocols[156];
    constexpr TDateTime FirstDate = 41564.75;
    for (int K = 0; K < 2; ++K) {
        const TDateTime Start = FirstDate + 2 * K;
        // Here the date comes before the time, the reverse of 140 and 155. The fields take 53 of
        // the 64 bytes.
        QByteArray Rec = BcdDate(Start) + BcdSSNNHH(Start) + BcdSSNNHH(Start + 0.1);
        Rec += SingleToBE(50.0f) + SingleToBE(0.0f) + SingleToBE(12.5f);
        Rec += BcdNNHH(Start + 0.01) + BcdSSNNHH(Start + 0.011) + SingleToBE(12.0f) + BcdSSNNHH(Start + 0.02);
        Rec += SingleToBE(100.0f) + SingleToBE(101.5f) + BcdNNHH(Start + 0.05) + BcdSSNNHH(Start + 0.051);
        Rec += SingleToBE(120.0f) + QByteArray(1, '\0') + QByteArray(1, '\x08');
        PadTo(Rec, 64, '\0');
        P += Rec;
    }
    PadTo(P, ProtocolLength, '\0');
}

TQKSimDataMemory& TQKSimMemory::Data(quint16 Type)
{
    // A type the constructor did not set up gets a new entry of size 0 here, whereas FindData
    // returns null for it.
    TQKSimDataMemory& M = DataMemories[Type];
    MakeContents(M);
    return M;
}

void TQKSimMemory::MakeContents(TQKSimDataMemory& M)
{
    if (!M.Generated)
        return;
    // Generated bytes, with their patches applied, must come before the appended ones to keep
    // every offset valid. The recipe is dropped last because both Held and AppendTo still need it.
    QByteArray Bytes;
    Bytes.reserve(static_cast<qsizetype>(M.Held()));
    M.Generated->AppendTo(Bytes, 0, M.Generated->Length);
    Bytes.append(M.Contents);
    M.Contents = Bytes;
    M.Generated.reset();
}

void TQKSimMemory::AppendContents(const TQKSimDataMemory& M, qint64 From, qint64 Count, QByteArray& Out)
{
    // bytes not held read 255
    const qint64 Held = qBound<qint64>(0, M.Held() - From, Count);
    // Example: with 1000 generated and 50 appended bytes, 128 bytes from offset 990 are 10
    // generated, 50 appended and 68 filler bytes.
    const qint64 Generated = M.Generated ? M.Generated->Length : 0;
    const qint64 FromGenerated = qBound<qint64>(0, Generated - From, Held);
    if (FromGenerated > 0)
        M.Generated->AppendTo(Out, From, FromGenerated);
    if (Held > FromGenerated)
        Out.append(M.Contents.constData() + (From + FromGenerated - Generated),
                   static_cast<qsizetype>(Held - FromGenerated));
    Out.append(static_cast<qsizetype>(Count - Held), Filler);
}

void TQKSimMemory::ReplaceContents(TQKSimDataMemory& M, qint64 Offset, const QByteArray& Bytes)
{
    // Generated bytes are changed through patches, which spares making the whole contents for a
    // few bytes. The range must lie within the bytes held; the caller checks this.
    const qint64 Generated = M.Generated ? M.Generated->Length : 0;
    for (qsizetype K = 0; K < Bytes.size(); ++K) {
        const qint64 At = Offset + K;
        if (At < Generated)
            M.Generated->Patches[At] = Bytes[K];
        else
            M.Contents[static_cast<qsizetype>(At - Generated)] = Bytes[K];
    }
}

bool TQKSimMemory::ReadDataBlock(quint16 Type, quint32 A, QByteArray& Block) const
{
    const TQKSimDataMemory* M = FindData(Type);
    if (!M || !(A < M->Size))
        return false;
    // Between the used bytes and the memory size a read succeeds with a full block of 255. Only an
    // address at or beyond Size fails.
    if (!(A < M->Used)) {
        Block = QByteArray(M->BlockSize, Filler);
        return true;
    }
    // The last block is cut at Used and may be shorter than BlockSize, unlike the blocks of the
    // file memory.
    const qint64 Length = qMin<qint64>(M->BlockSize, M->Used - A);
    Block.clear();
    Block.reserve(static_cast<qsizetype>(Length));
    // a block that runs past the memory size continues at offset 0
    for (qint64 J = 0; J < Length;) {
        // With Size 1048576 and enough bytes used, a block at 1048500 takes 76 bytes from the end
        // and 52 from offset 0.
        const qint64 Offset = (A + J) % M->Size;
        const qint64 Run = qMin(Length - J, M->Size - Offset);
        AppendContents(*M, Offset, Run, Block);
        J += Run;
    }
    return true;
}

void TQKSimMemory::StartRecording132(int RecordSize, TDateTime Now)
{
    // without data channels there is nothing to record and no header size
    if (RecordSize <= 0)
        return;
    TQKSimDataMemory& M = DataMemories[132];
    // the previous open block gets its end address, so a read-out can step over it
    const qint64 Offset = M.OpenStart - 1;
    // For R = 8 after a load, Offset is 80544 and OpenLength 16, so 80560 is written: the offset
    // at which the new header begins. This must happen before OpenStart and OpenLength move on.
    if (M.OpenLength > 0 && Offset >= 0 && Offset + 4 <= M.Held())
        ReplaceContents(M, Offset, LongToBE(static_cast<qint32>(Offset + M.OpenLength)));
    if (M.OpenHeader.isEmpty())
        M.OpenHeader = SimBlockHeader(0, Now, QByteArray(), SimHeaderLength(RecordSize, MinHeader));
    // Bytes 4 to 10 hold the start time. The end address before them stays 0 until the next
    // recording closes this block.
    M.OpenHeader.replace(4, 7, DateTimeToBcd7(Now));
    AppendBounded(M, M.OpenHeader);
    M.OpenStart = M.Used + 1;
    M.Used += M.OpenHeader.size();
    M.OpenLength = M.OpenHeader.size();
}

void TQKSimMemory::StartRecording133(int RecordSize)
{
    TQKSimDataMemory& M = DataMemories[133];
    // A RecordSize of 0 gives a header length of 0, so the new block then starts empty.
    const qint64 HLen = SimHeaderLength(RecordSize, MinHeader);
    M.OpenStart = M.Used + 1;
    M.OpenLength = HLen;
    M.Used += HLen;
}

void TQKSimMemory::AppendRecord(const QByteArray& DataBytes)
{
    TQKSimDataMemory& M = DataMemories[132];
    // keep the contents in step with the used bytes
    if (M.Held() == M.Used)
        AppendBounded(M, DataBytes);
    M.Used += DataBytes.size();
    M.OpenLength += DataBytes.size();
    TQKSimDataMemory& M133 = DataMemories[133];
    M133.Used += DataBytes.size();
    M133.OpenLength += DataBytes.size();
}

void TQKSimMemory::EraseFiles()
{
    // Making the pending contents first also clears the note of them; otherwise the next access
    // would generate the files again over the erased ones.
    MakeUnmade();
    Files = QByteArray(FileCount * FileSize, '\0');
}

bool TQKSimMemory::EraseFile(int FileNo)
{
    if (!(FileNo >= 1 && FileNo <= FileCount))
        return false;
    MakeUnmade();
    // File numbers start at 1, so file 3 covers bytes 1600 to 2399. If no file memory was loaded,
    // nothing is cleared and the result is still true.
    const qsizetype From = static_cast<qsizetype>(FileNo - 1) * FileSize;
    const qsizetype To = qMin<qsizetype>(From + FileSize, Files.size());
    for (qsizetype I = From; I < To; ++I)
        Files[I] = '\0';
    return true;
}

bool TQKSimMemory::ReadFileBlock(quint32 A, QByteArray& Block)
{
    MakeUnmade();
    if (!(A < static_cast<quint32>(Files.size())))
        return false;
    Block = Files.mid(static_cast<qsizetype>(A), BlockSize);
    PadTo(Block, BlockSize, Filler);
    return true;
}

void TQKSimMemory::EraseProtocol(quint16 Type)
{
    MakeUnmade();
    // The memory shrinks to 896 bytes for 140 and 1792 for the others. Both are multiples of 128,
    // so aligned reads meet no filler, and reads beyond the end give zeros.
    Protocols[Type] = QByteArray(ProtocolErasedRecords * ProtocolRecordSize(Type), '\0');
}

QByteArray TQKSimMemory::ReadProtocolBlock(quint16 Type, quint32 A)
{
    MakeUnmade();
    const auto It = Protocols.find(Type);
    const QByteArray Empty;
    // Looked up with find so that reading an absent type does not add an entry, as Protocol would.
    const QByteArray& P = It == Protocols.end() ? Empty : It->second;
    if (!(A < static_cast<quint32>(P.size())))
        return QByteArray(BlockSize, '\0');
    QByteArray Block = P.mid(static_cast<qsizetype>(A), BlockSize);
    PadTo(Block, BlockSize, Filler);
    return Block;
}
