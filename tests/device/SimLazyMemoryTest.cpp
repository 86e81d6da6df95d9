// The generated memories are worked out when first read. A memory read late,
// after the counters and settings its records show have moved on, must give
// the bytes of one made the moment the file was loaded.
#include "SimTestFiles.h"
#include "comp/QKCommandCodes.h"

#include <gtest/gtest.h>

namespace {

constexpr TDateTime LoadTime = 45123.25;
constexpr TDateTime Later = LoadTime + 1.5; // another day: 155 dates its records from the load

// Every data byte of these moves after the load: the trip counter, the volume
// total, the range byte and the filling level.
TSimFileBuilder Changing(quint16 Memory)
{
    return TSimFileBuilder(2, 11)
        .Comp(104, Bytes({6, 2}))
        .Comp(108, Bytes({7, 8}))
        .Comp(115, Bytes({10, 12}) + Single(1) + Single(2))
        .Comp(130, Bytes({13}) + WordToBE(500) + Bytes({5}))
        .Listed(Memory);
}

QByteArray AskLater(TQKSimCore& Core, quint16 Type, quint8 Code, const QByteArray& Args = {})
{
    return Ask(Core, Type, Code, Args, Later);
}

// The same commands and seconds for both simulators: recording on where the
// memory records, the counters moved, a range set, the sampler filling.
void MoveOn(TQKSimCore& Core, quint16 Memory)
{
    AskLater(Core, 0, cmdStartData);
    AskLater(Core, 104, cmdAction);
    AskLater(Core, 115, cmdSetRange, Bytes({2}));
    AskLater(Core, 130, cmdFillSampler);
    if (Memory == 132 || Memory == 146)
        AskLater(Core, Memory, cmdRecordingOn);
    for (int K = 0; K < 6; ++K)
        Core.Tick();
}

// The whole memory as the read-out dialogs read it, one block after another.
QByteArray ReadAll(TQKSimCore& Core, quint16 Type)
{
    QByteArray All;
    if (TQKSimMemory::IsDataMemory(Type)) {
        const qint64 Used = GetLongBE(AskLater(Core, Type, cmdGetMemoryUsed), 4);
        for (qint64 A = 0; A < Used + 128; A += 128)
            All += AskLater(Core, Type, cmdReadMemoryBlock, LongToBE(static_cast<qint32>(A)));
        return All;
    }
    const quint8 Read = Type == 139 ? cmdReadFileBlock : cmdReadProtocolBlock;
    for (int A = 0; A < TQKSimMemory::ProtocolLength; A += 128)
        All += AskLater(Core, Type, Read, LongToBE(A));
    return All;
}

// Makes the contents the way every memory was made before: all at the load.
void MakeNow(TQKSimCore& Core, quint16 Type)
{
    if (TQKSimMemory::IsDataMemory(Type))
        Core.Memory.Data(Type);
    else if (Type == 139)
        Core.Memory.FileMemory();
    else
        Core.Memory.Protocol(Type);
}

class SimLazyMemory : public ::testing::TestWithParam<quint16>
{
};

} // namespace

TEST_P(SimLazyMemory, ReadLateGivesTheBytesOfTheLoad)
{
    const quint16 Memory = GetParam();
    TQKSimCore Eager;
    TQKSimCore Lazy;
    LoadCore(Eager, Changing(Memory), LoadTime);
    LoadCore(Lazy, Changing(Memory), LoadTime);
    MakeNow(Eager, Memory);
    const QByteArray FirstRecord = Lazy.BuildDataFrame(0, 1, false).mid(5);

    MoveOn(Eager, Memory);
    MoveOn(Lazy, Memory);
    // otherwise this would show nothing
    ASSERT_NE(Lazy.BuildDataFrame(0, 1, false).mid(5), FirstRecord);

    const QByteArray Expected = ReadAll(Eager, Memory);
    ASSERT_GT(Expected.size(), 20000);
    EXPECT_EQ(ReadAll(Lazy, Memory), Expected);
    // made at last, with what was recorded since
    if (TQKSimMemory::IsDataMemory(Memory))
        EXPECT_EQ(Lazy.Memory.Data(Memory).Contents, Eager.Memory.Data(Memory).Contents);
}

INSTANTIATE_TEST_SUITE_P(EveryGeneratedMemory, SimLazyMemory,
                         ::testing::Values(118, 132, 145, 146, 139, 140, 155, 156));

TEST(SimLazyMemory, ABlockAcrossTheRingEndMatches)
{
    // 62 pressure channels: the generated blocks of 132 outgrow the 1 MiB memory
    TSimFileBuilder F;
    for (int K = 0; K < 62; ++K)
        F.Comp(106, Bytes({6 + 4 * K, 8 + 4 * K}) + Single(1));
    F.Listed(132);
    TQKSimCore Eager;
    TQKSimCore Lazy;
    LoadCore(Eager, F, LoadTime);
    LoadCore(Lazy, F, LoadTime);
    MakeNow(Eager, 132);
    const qint32 Size = 1048576;
    for (const qint32 A : {0, 500000, Size - 64, Size - 1})
        EXPECT_EQ(AskLater(Lazy, 132, cmdReadMemoryBlock, LongToBE(A)),
                  AskLater(Eager, 132, cmdReadMemoryBlock, LongToBE(A)))
            << A;
}
