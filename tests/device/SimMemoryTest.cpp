/*
 * Checks the memories of the simulated instrument through the commands a read-out uses: ask for
 * the used bytes, fetch blocks by address, then follow the block headers. LoadCore puts a small
 * instrument into a TQKSimCore, Ask sends one command, and the bytes that come back are compared
 * with headers worked out by hand and with records rebuilt by BuildDataFrame. The recording tests
 * need an order: recording is switched on, the data stream is started, and then each Tick appends
 * one record.
 */
#include "SimTestFiles.h"

#include <gtest/gtest.h>

namespace {

constexpr TDateTime T = 45123.25;
constexpr int R = 6;    // 106 (4 bytes), 109 (1), 104 (1)
constexpr qint64 H = 2; // header records: 2 x 6 >= 11

// The channels fill data positions 6 to 11, which gives the record of R bytes. A test can chain
// further memories behind this one, but the first one listed is the one that gets contents.
TSimFileBuilder WithMemory(quint16 Memory)
{
    return TSimFileBuilder(2, 11)
        .Comp(106, Bytes({6, 8}) + Single(1))
        .Comp(109, Bytes({10}))
        .Comp(104, Bytes({11, 3}))
        .Listed(Memory);
}

// Reads the whole used part of a data memory the way the memory dialogs do:
// one 128-byte block after the other.
QByteArray ReadOut(TQKSimCore& Core, quint16 Type)
{
    // Code 128 asks for the used bytes. Positions in GetLongBE count from 1, so the number behind
    // the 3-byte head starts at 4.
    const QByteArray Used = Ask(Core, Type, 128);
    const qint64 Length = GetLongBE(Used, 4);
    QByteArray All;
    // The last block comes back shorter unless the used length is a multiple of 128. With 2378
    // records of 6 bytes, 14268 in all, 111 full blocks are followed by one of 60 bytes.
    for (qint64 A = 0; A < Length; A += 128) {
        const QByteArray Reply = Ask(Core, Type, 131, LongToBE(static_cast<qint32>(A)));
        EXPECT_EQ(Reply.left(7), Head(Type, 132) + LongToBE(static_cast<qint32>(A)));
        All += Reply.mid(7);
    }
    return All;
}

// The 11 bytes that open every block: a 4-byte end address and a 7-byte BCD start time.
struct THeader
{
    // Address where the next block begins, or 0 while the block is still open.
    qint64 End;
    TDateTime Start;
};

THeader HeaderAt(const QByteArray& All, qint64 Offset)
{
    // Both readers count from 1, hence the offsets 1 and 5 for bytes 0 and 4 of the header. The
    // cast takes the end address as unsigned.
    return {static_cast<quint32>(GetLongBE(All, static_cast<int>(Offset) + 1)),
            Bcd7ToDateTime(All, static_cast<int>(Offset) + 5)};
}

QByteArray Record(TQKSimCore& Core, qint64 N)
{
    // Five bytes precede the data in a frame, so data position 6 is at index 5 and the rest is the
    // record of sample N.
    return Core.BuildDataFrame(0, N, false).mid(5);
}

} // namespace

TEST(SimMemory, DataMemory118ReadsOutBlockByBlock)
{
    TQKSimCore Core;
    LoadCore(Core, WithMemory(118), T);
    const QByteArray All = ReadOut(Core, 118);
    ASSERT_EQ(All.size(), 2378 * R);
    // Addresses are record counts times R, and these counts include the header records. Block 2
    // thus spans records 2088 to 2355, 2 of header and 266 of data, and the last block has end 0
    // because it is open.
    const struct
    {
        qint64 At, End;
        TDateTime Start;
        qint64 FirstSample;
    } Blocks[] = {{0, 2088 * R, T - 22.728, H + 18},
                  {2088 * R, 2356 * R, T - 11.529, H + 305},
                  {2356 * R, 0, T - 2.5, H + 220}};
    for (const auto& B : Blocks) {
        const THeader Hd = HeaderAt(All, B.At);
        EXPECT_EQ(Hd.End, B.End);
        // The stamp is compared to within a second, since the expected start times do not fall on
        // whole seconds.
        EXPECT_NEAR(Hd.Start, B.Start, 1.0 / 86400);
        // Two header records give 12 bytes for 11 bytes of header, so one byte of 255 is left as
        // padding.
        EXPECT_EQ(All.mid(B.At + 11, H * R - 11), QByteArray(H * R - 11, '\xFF'));
        EXPECT_EQ(All.mid(B.At + H * R, R), Record(Core, B.FirstSample));
        EXPECT_EQ(All.mid(B.At + (H + 1) * R, R), Record(Core, B.FirstSample + 1));
    }
    // the last record of block 1 just before the second header
    EXPECT_EQ(All.mid(2087 * R, R), Record(Core, H + 18 + 2087 - H));
}

TEST(SimMemory, BeyondTheUsedBytesReads255AndBeyondTheSizeNothing)
{
    TQKSimCore Core;
    LoadCore(Core, WithMemory(118), T);
    // Address 500000 lies past the 14268 used bytes but inside the 1048576 of the memory, so a
    // full block of 255 is returned instead of silence.
    const QByteArray Mid = Ask(Core, 118, 131, LongToBE(500000));
    EXPECT_EQ(Mid, Head(118, 132) + LongToBE(500000) + QByteArray(128, '\xFF'));
    EXPECT_TRUE(Ask(Core, 118, 131, LongToBE(1048576)).isEmpty());
    EXPECT_TRUE(Ask(Core, 118, 131, LongToBE(-1)).isEmpty());
    // a block that runs past the used bytes is shorter
    EXPECT_EQ(Ask(Core, 118, 131, LongToBE(2378 * R - 10)).size(), 7 + 10);
}

TEST(SimMemory, ClearAnswersZeroButKeepsTheCount)
{
    TQKSimCore Core;
    LoadCore(Core, WithMemory(118), T);
    // The clear command 130 answers with the same code 129 as the query for the used bytes, so its
    // zero could be taken for a count. The query after it still reports all 14268 bytes.
    EXPECT_EQ(Ask(Core, 118, 130), Head(118, 129) + LongToBE(0));
    EXPECT_EQ(Ask(Core, 118, 128), Head(118, 129) + LongToBE(2378 * R));
}

TEST(SimMemory, Memory145HeadersCarryTheCoefficients)
{
    TQKSimCore Core;
    LoadCore(Core,
             TSimFileBuilder()
                 .Comp(106, Bytes({6, 8}) + Single(1))
                 .Comp(110, Bytes({10}) + Single(0) + Single(1))
                 .Listed(145),
             T);
    // Nine coefficients of 106 and three of 110, four bytes each.
    ASSERT_EQ(Core.CoefBytes.size(), 36 + 12);
    QByteArray Expected;
    // A coefficient reply is 3 bytes of head, the index and the value, so mid(4) leaves the four
    // value bytes. The order is by component as listed, then by index.
    for (int I = 0; I < 9; ++I)
        Expected += PayloadOf(Core.HandleCommand(Command(106, 4, Bytes({I})), T)).mid(4);
    for (int I = 0; I < 3; ++I)
        Expected += PayloadOf(Core.HandleCommand(Command(110, 4, Bytes({I})), T)).mid(4);
    EXPECT_EQ(Core.CoefBytes, Expected);
    const QByteArray First = Ask(Core, 145, 131, LongToBE(0)).mid(7);
    EXPECT_EQ(First.mid(11, 48), Expected);
    // header 11 + 48 bytes rounded up to whole records of 6: 60
    EXPECT_EQ(First.mid(59, 1), QByteArray(1, '\xFF'));
    // The end address counts the 10 header records too, so block 2 begins at 12528 and repeats the
    // same coefficients.
    EXPECT_EQ(GetLongBE(First, 1), 2088 * 6);
    const QByteArray Second = Ask(Core, 145, 131, LongToBE(2088 * 6)).mid(7);
    EXPECT_EQ(Second.mid(11, 48), Expected);
}

TEST(SimMemory, OnlyTheFirstMemoryTypeGetsContents)
{
    TQKSimCore Core;
    // 139 is listed before 118, so 139 is filled and 118 stays at zero used bytes.
    LoadCore(Core, WithMemory(139).Listed(118), T);
    EXPECT_EQ(Ask(Core, 118, 128), Head(118, 129) + LongToBE(0));
    EXPECT_EQ(Ask(Core, 139, 132, LongToBE(0)).size(), 7 + 128);
}

TEST(SimMemory, Memory146BlocksCountRecordsAfterTheHeader)
{
    TQKSimCore Core;
    LoadCore(Core, WithMemory(146), T);
    // its headers carry the coefficient bytes of 106 as well
    ASSERT_EQ(Core.CoefBytes.size(), 36);
    // 11 header bytes and 36 coefficient bytes make 47, rounded up to 8 records of 6.
    const qint64 HLen = 48;
    // Here the record counts leave the header out, unlike 118: block 1 ends at 40800 + 48 = 40848
    // and block 2 at 40848 + 48 + 1608 = 42504. That is also the used length, so no block is left
    // open.
    const qint64 End1 = 6800 * R + HLen;
    const qint64 End2 = End1 + HLen + 268 * R;
    EXPECT_EQ(Ask(Core, 146, 128), Head(146, 129) + LongToBE(End2));
    const QByteArray All = ReadOut(Core, 146);
    EXPECT_EQ(HeaderAt(All, 0).End, End1);
    EXPECT_EQ(HeaderAt(All, End1).End, End2);
    EXPECT_NEAR(HeaderAt(All, End1).Start, T - 8.529, 1.0 / 86400);
    EXPECT_EQ(All.mid(HLen, R), Record(Core, 306));
    EXPECT_EQ(All.mid(End1 + HLen, R), Record(Core, 19));
}

TEST(SimMemory, RecordingOn132ClosesTheOpenBlockAndAppendsFrames)
{
    TQKSimCore Core;
    LoadCore(Core, WithMemory(132), T);
    // The generated contents end with an open block that holds nothing but its header, at 60408,
    // so 60420 bytes are used.
    const qint64 OpenStart = 10068 * R;
    const qint64 HLen = H * R;
    EXPECT_EQ(Ask(Core, 132, 128), Head(132, 129) + LongToBE(OpenStart + HLen));
    EXPECT_EQ(HeaderAt(Ask(Core, 132, 131, LongToBE(OpenStart)).mid(7), 0).End, 0);

    const TDateTime Started = T + 0.01;
    // Sent through HandleCommand with its own time, because that time must turn up as the start of
    // the new block.
    ASSERT_EQ(PayloadOf(Core.HandleCommand(Command(132, 133), Started)), Head(132, 134));
    EXPECT_TRUE(Core.SimRecording);
    // the previous open block now names its end, so a read-out can step over it
    const THeader Closed = HeaderAt(Ask(Core, 132, 131, LongToBE(OpenStart)).mid(7), 0);
    EXPECT_EQ(Closed.End, OpenStart + HLen);
    const THeader Open = HeaderAt(Ask(Core, 132, 131, LongToBE(OpenStart + HLen)).mid(7), 0);
    EXPECT_EQ(Open.End, 0);
    EXPECT_NEAR(Open.Start, Started, 1.0 / 86400);

    // Code 14 starts the data stream, and the frames it sends are what gets recorded.
    Ask(Core, 0, 14);
    // Two headers now follow each other, the closed one and the new open one, so the first frame
    // lands at 60432.
    const qint64 Before = OpenStart + 2 * HLen;
    for (int K = 0; K < 3; ++K)
        Core.Tick();
    EXPECT_EQ(Ask(Core, 132, 128), Head(132, 129) + LongToBE(Before + 3 * R));
    const QByteArray Frames = Ask(Core, 132, 131, LongToBE(Before)).mid(7);
    // the first recorded frame was sample 0 (its trip counter byte aside)
    EXPECT_EQ(Frames.left(5), Core.BuildDataFrame(0, 0, false).mid(5, 5));
    EXPECT_EQ(Frames.mid(2 * R, R), Core.LastDataFrame.mid(5));
    // With recording off the stream still runs, but the next Tick must leave the used length
    // alone.
    Ask(Core, 132, 135);
    Core.Tick();
    EXPECT_EQ(Ask(Core, 132, 128), Head(132, 129) + LongToBE(Before + 3 * R));
}

TEST(SimMemory, Memory133KeepsCountersOnly)
{
    TQKSimCore Core;
    LoadCore(Core, WithMemory(133), T);
    EXPECT_EQ(Ask(Core, 133, 128), Head(133, 129) + LongToBE(0));
    // Switching recording on counts a header of 12 bytes, and the Tick below adds one record,
    // which makes 18.
    Ask(Core, 133, 133);
    EXPECT_EQ(Ask(Core, 133, 128), Head(133, 129) + LongToBE(H * R));
    Ask(Core, 0, 14);
    Core.Tick();
    EXPECT_EQ(Ask(Core, 133, 128), Head(133, 129) + LongToBE(H * R + R));
    EXPECT_EQ(Core.Memory.Data(133).OpenLength, H * R + R);
}

TEST(SimMemory, WithoutDataChannelsNothingLoops)
{
    // The files loaded here have no channels, so a record has no bytes and a loop that advances by
    // the record size would not end. The calls after the check have only to return.
    TQKSimCore Core;
    for (quint16 Memory : {118, 132, 145, 146}) {
        LoadCore(Core, TSimFileBuilder().Listed(Memory).Listed(133), T);
        EXPECT_EQ(Ask(Core, Memory, 128), Head(Memory, 129) + LongToBE(0)) << Memory;
        Ask(Core, Memory, 133);
        Ask(Core, 133, 133);
        Ask(Core, 0, 14);
        Core.Tick();
    }
}

TEST(SimMemory, ProtocolMemoriesHoldTheirRecords)
{
    const struct
    {
        quint16 Type;
        int Records;
        int Size;
    } Cases[] = {{140, 28, 32}, {155, 2, 64}, {156, 2, 64}};
    // The record count times the size gives the filled part: 28 x 32 = 896 bytes for 140 and 128
    // bytes for 155 and 156. Everything behind it up to 32000 must be zero.
    for (const auto& C : Cases) {
        TQKSimCore Core;
        LoadCore(Core, TSimFileBuilder().Listed(C.Type), T);
        QByteArray All;
        for (int A = 0; A < 32000; A += 128)
            All += Ask(Core, C.Type, 132, LongToBE(A)).mid(7);
        ASSERT_EQ(All.size(), 32000);
        for (int K = 0; K < C.Records; ++K)
            EXPECT_NE(All.mid(K * C.Size, C.Size), QByteArray(C.Size, 0)) << C.Type << " record " << K;
        EXPECT_EQ(All.mid(C.Records * C.Size), QByteArray(32000 - C.Records * C.Size, 0)) << C.Type;
        // the date of every record is a valid BCD date
        const int DatePos = C.Type == 156 ? 1 : 4;
        for (int K = 0; K < C.Records; ++K)
            EXPECT_GT(Bcd7ToDateTime(QByteArray(3, '\0') + All.mid(K * C.Size + DatePos - 1, 4), 1), 0.0)
                << C.Type;
    }
}

TEST(SimMemory, ABlockPastTheMemorySizeContinuesAtTheStart)
{
    // 62 pressure channels fill a whole frame: block 1 of 132 alone outgrows the 1 MiB memory
    TSimFileBuilder F;
    // The last channel takes positions 250 to 253, so the positions still fit in a byte and a
    // record has 62 x 4 = 248 bytes.
    for (int K = 0; K < 62; ++K)
        F.Comp(106, Bytes({6 + 4 * K, 8 + 4 * K}) + Single(1));
    TQKSimCore Core;
    LoadCore(Core, F.Listed(132), T);
    ASSERT_EQ(Core.Config().SimRecordSize, 248);
    const qint32 Size = 1048576;
    const QByteArray Start = Ask(Core, 132, 131, LongToBE(0)).mid(7);
    // Starts 64 bytes before the end, so the second half of the reply has to come from address 0.
    const QByteArray Wrapped = Ask(Core, 132, 131, LongToBE(Size - 64)).mid(7);
    ASSERT_EQ(Wrapped.size(), 128);
    EXPECT_EQ(Wrapped.mid(64), Start.left(64));
    // Index 64 of the reply is the first header byte. The end address stays 2430400 although that
    // is beyond the memory size; it is not wrapped.
    EXPECT_EQ(GetLongBE(Wrapped, 65), 9800 * 248);
}
