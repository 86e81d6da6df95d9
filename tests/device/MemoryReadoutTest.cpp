// Data-memory read-outs against the simulated instrument: the directory of
// its files, files and the whole memory read into offline logs that an
// independent reader accepts and the program replays, cancels and failures
// that write nothing, and replies that do not answer the block asked for.

#include "LogTestLayout.h"
#include "SimReadoutHost.h"
#include "files/QKLogReader.h"
#include "readout/QKMemoryReadout.h"
#include "sim/QKSimDefaults.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

constexpr int R = 6;   // 106 (4 bytes), 109 (1), 104 (1)
constexpr int HB = 12; // two header records hold the 11 header bytes

class MemoryReadout : public ::testing::Test
{
  protected:
    void Load(quint16 Memory)
    {
        LoadCore(Host.Core,
                 TSimFileBuilder(7, 2002)
                     .Comp(106, Bytes({6, 8}) + Single(1))
                     .Comp(109, Bytes({10}))
                     .Comp(104, Bytes({11, 3}))
                     .Listed(Memory),
                 Host.Now);
        const QByteArray Info = Ask(Host.Core, Memory, 0);
        Readout = std::make_unique<TQKMemoryReadout>(Host, *FindMemoryVariant(Memory),
                                                     quint32(GetLongBE(Info, 4)), GetWordBE(Info, 8), 0);
    }
    QByteArray Memory(quint32 Address, int Count)
    {
        QByteArray M;
        for (int A = 0; A < Count; A += 128)
            M += Ask(Host.Core, Readout->Variant.Type, 131, LongToBE(qint32(Address + A)), Host.Now).mid(7);
        return M.left(Count);
    }
    // The data records of an offline log, parsed from its bytes.
    std::vector<QByteArray> DataRecords(const QString& File)
    {
        QFile F(File);
        EXPECT_TRUE(F.open(QIODevice::ReadOnly));
        const QByteArray B = F.readAll();
        EXPECT_EQ(B.left(2), Bytes({1, 12}));
        EXPECT_EQ(B.mid(14, Host.Config.size()), Host.Config);
        std::vector<QByteArray> D;
        for (const auto& Rec : LogLayout::Records(B, 14 + int(Host.Config.size()))) {
            EXPECT_EQ(Rec.Kind, 2);
            EXPECT_EQ(Rec.Data.left(2), Bytes({0, 0}));
            D.push_back(Rec.Data.mid(2));
        }
        return D;
    }
    TSimReadoutHost Host;
    std::unique_ptr<TQKMemoryReadout> Readout;
};

TEST_F(MemoryReadout, ListsTheThreeFilesAndReadsThemIntoOfflineLogsThatReplay)
{
    Load(118);
    Readout->Start(false);
    ASSERT_TRUE(Host.Messages.isEmpty()) << Host.Messages.join('|').toStdString();
    EXPECT_EQ(Readout->Used, quint32(2378 * R));
    EXPECT_EQ(Readout->HeaderRecords, 2);
    EXPECT_EQ(Readout->HeaderBytes, HB);
    const auto& E = Readout->Directory.Entries;
    ASSERT_EQ(E.size(), 3);
    const std::pair<quint32, quint32> Files[] = {{0, 2088 * R}, {2088 * R, 268 * R}, {2356 * R, 22 * R}};
    const double Ages[] = {22.728, 11.529, 2.5};
    for (int K = 0; K < 3; ++K) {
        EXPECT_EQ(E[K].Address, Files[K].first);
        EXPECT_EQ(E[K].Size, Files[K].second);
        EXPECT_NEAR(E[K].StartTime, Host.Now - Ages[K], 1.0 / 86400);
        EXPECT_FALSE(E[K].Saved);
    }
    EXPECT_TRUE(Readout->HasUnsavedFiles());

    EXPECT_EQ(Readout->ReadFiles({0, 1, 2}), TQKMemoryReadout::TReadResult::Written);
    ASSERT_EQ(Host.Files.size(), 3);
    for (int K = 0; K < 3; ++K) {
        SCOPED_TRACE(K);
        const std::vector<QByteArray> D = DataRecords(Host.Files[K]);
        const int Records = int(Files[K].second - HB) / R;
        ASSERT_EQ(int(D.size()), Records);
        const QByteArray Expected = Memory(Files[K].first + HB, Records * R);
        EXPECT_EQ(D.front(), Expected.left(R));
        EXPECT_EQ(D.back(), Expected.right(R));
        EXPECT_TRUE(Host.Files[K].contains(QKMemoryDirectory::TimeText(E[K].StartTime)));

        TQKLogReader Reader;
        ASSERT_TRUE(Reader.Open(Host.Files[K])) << Reader.Message().toStdString();
        const TQKReplayResult Replay = Reader.ReplayLog([](QByteArrayView, qint64) {}, [](quint32) {});
        EXPECT_TRUE(Replay.Complete);
        EXPECT_EQ(Replay.DataRecords, Records);
        EXPECT_TRUE(E[K].Saved);
    }
    EXPECT_FALSE(Readout->HasUnsavedFiles());

    // A new start finds the logs, also once a second read-out added a suffix.
    Readout->ReadFiles({2});
    ASSERT_TRUE(QFile::remove(Host.Files[2]));
    Readout->Start(false);
    for (const MemDirEntry& Entry : Readout->Directory.Entries)
        EXPECT_TRUE(Entry.Saved);
}

TEST_F(MemoryReadout, TheWholeMemoryIsEveryBlockOfItAndACancelWritesNothing)
{
    Load(118);
    Readout->Start(false);
    Host.CancelAfter = 5;
    EXPECT_EQ(Readout->ReadAllData(Host.Now), TQKMemoryReadout::TReadResult::Cancelled);
    EXPECT_EQ(Host.Blocks, 5);
    EXPECT_TRUE(Host.OfflineLogs().isEmpty());
    EXPECT_EQ(Host.LastProgress.first, 0) << "the progress bar is reset";

    Host.Cancel = false;
    Host.CancelAfter = -1;
    Host.Blocks = 0;
    EXPECT_EQ(Readout->ReadAllData(Host.Now), TQKMemoryReadout::TReadResult::Written);
    ASSERT_EQ(Host.Files.size(), 1);
    // Every block of the memory, used or not; the simulated memory answers
    // the block at the end of the used bytes shorter.
    const quint32 Size = Readout->MemorySize;
    EXPECT_EQ(Host.Blocks, int((Size + 127) / 128));
    const std::vector<QByteArray> D = DataRecords(Host.Files[0]);
    EXPECT_GE(int(D.size()), int((Size - 128) / R));
    EXPECT_LE(int(D.size()), int(Size / R));
    EXPECT_EQ(D[HB / R], Memory(HB, R)) << "the first data record after the first header";
}

TEST_F(MemoryReadout, ACancelKeepsTheFilesWrittenBeforeAndAFailedBlockEndsTheCommand)
{
    Load(118);
    Readout->Start(false);
    // File 2 is 268 records: 13 blocks; cancel inside it.
    Host.CancelAfter = int((2088 * R - HB + 127) / 128) + 3;
    EXPECT_EQ(Readout->ReadFiles({0, 1, 2}), TQKMemoryReadout::TReadResult::Cancelled);
    EXPECT_EQ(Host.Files.size(), 1);
    EXPECT_TRUE(Readout->Directory.Entries[0].Saved);
    EXPECT_FALSE(Readout->Directory.Entries[1].Saved);

    Host.Cancel = false;
    Host.CancelAfter = -1;
    Host.Failing = {2088 * R + HB + 128};
    EXPECT_EQ(Readout->ReadFiles({1, 2}), TQKMemoryReadout::TReadResult::Failed);
    EXPECT_EQ(Host.Files.size(), 1);
    EXPECT_FALSE(Readout->Directory.Entries[1].Saved);
    EXPECT_FALSE(Readout->Directory.Entries[2].Saved) << "the command ended at the failure";
    EXPECT_FALSE(Host.Messages.isEmpty());
}

TEST_F(MemoryReadout, RepliesMustAnswerTheBlockAskedForAndTheConnectionMustStand)
{
    Load(118);
    Readout->Start(false);
    const struct
    {
        const char* Name;
        std::function<QByteArray(const QByteArray&, const QByteArray&)> Transform;
    } Cases[] = {
        {"another block's address",
         [](const QByteArray&, const QByteArray& R) {
             return R.left(3) + LongToBE(GetLongBE(R, 4) + 128) + R.mid(7);
         }},
        {"a short block", [](const QByteArray&, const QByteArray& R) { return R.left(7 + 100); }},
        {"no data at all", [](const QByteArray&, const QByteArray& R) { return R.left(3); }},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        Host.Transform = C.Transform;
        EXPECT_EQ(Readout->ReadFiles({2}), TQKMemoryReadout::TReadResult::Failed);
        EXPECT_TRUE(Host.OfflineLogs().isEmpty());
    }
    Host.Transform = nullptr;
    Host.Connected = false;
    const int Before = Host.Commands;
    EXPECT_EQ(Readout->ReadAllData(Host.Now), TQKMemoryReadout::TReadResult::Failed);
    EXPECT_EQ(Host.Commands, Before) << "nothing is sent once the connection is gone";
}

TEST_F(MemoryReadout, CoefficientMemoriesHandTheHeaderCoefficientsToTheWriter)
{
    Load(145);
    int Count = 0;
    for (quint16 T : {106, 109, 104})
        Count += int(SimDefaultCoefficients()[T].size());
    ASSERT_GT(Count, 0);
    Readout = std::make_unique<TQKMemoryReadout>(Host, *FindMemoryVariant(145), Readout->MemorySize,
                                                 Readout->BlockSize, Count);
    Readout->Start(false);
    ASSERT_EQ(Readout->Directory.Entries.size(), 3);
    const int Header = 11 + 4 * Count;
    EXPECT_EQ(Readout->HeaderBytes, (Header + R - 1) / R * R);
    EXPECT_EQ(Readout->ReadFiles({2}), TQKMemoryReadout::TReadResult::Written);
    ASSERT_EQ(Host.Coefficients.size(), 1u);
    const MemDirEntry& E = Readout->Directory.Entries[2];
    EXPECT_EQ(Host.Coefficients[0], Memory(E.Address + 11, Readout->HeaderBytes - 11));
    const std::vector<QByteArray> D = DataRecords(Host.Files[0]);
    EXPECT_EQ(int(D.size()), int(E.Size - Readout->HeaderBytes) / R);
    EXPECT_EQ(D.front(), Memory(E.Address + Readout->HeaderBytes, R));
}

TEST_F(MemoryReadout, SizesOfZeroAndAnOverfullMemoryAreRefusedWithAMessage)
{
    Load(118);
    TQKMemoryReadout NoBlocks(Host, *FindMemoryVariant(118), Readout->MemorySize, 0, 0);
    NoBlocks.Start(false);
    EXPECT_EQ(NoBlocks.ReadAllData(Host.Now), TQKMemoryReadout::TReadResult::Failed);
    EXPECT_TRUE(NoBlocks.Directory.Entries.isEmpty());
    EXPECT_GE(Host.Messages.size(), 2);

    Host.Messages.clear();
    TQKMemoryReadout Small(Host, *FindMemoryVariant(118), 1000, 128, 0);
    Small.Start(false);
    EXPECT_EQ(Small.Used, 0u);
    EXPECT_TRUE(Small.Directory.Entries.isEmpty());
    ASSERT_EQ(Host.Messages.size(), 1);
    EXPECT_TRUE(Host.Messages[0].contains("inconsistent"));
    EXPECT_TRUE(Host.OfflineLogs().isEmpty());
}

} // namespace
