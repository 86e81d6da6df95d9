/*
 * Sessions, offline read-outs and simulation files are written by TQKLogWriter into a temporary
 * folder and then checked against the raw bytes on disk, without the reader, so that an error
 * shared by writer and reader cannot hide. The fixture supplies identity, start time and a
 * configuration of two records; expected headers are built with Bcd7, and the data behind them is
 * split by Records. An online log is opened first and then takes frames and gaps, while the
 * offline and simulation files are written by one static call each. Failures are expected as
 * results with a message.
 */
#include "LogTestLayout.h"
#include "files/QKLogNames.h"
#include "files/QKLogWriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace LogLayout;

namespace {
constexpr quint16 DeviceType = 7;
// In hexadecimal 0x1267, which is why the headers below hold the bytes 0x12, 0x67, the high byte
// first.
constexpr quint16 Ident = 4711;

class LogWriterTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(Dir.isValid());
        Id.DataFolder = Dir.path();
        Id.DeviceName = "WLM";
        Id.DeviceType = DeviceType;
        Id.IdentNo = Ident;
        Config = ConfigRecord(Bytes({0, 0, 0x0A, 0, 7, 0x12, 0x67})) +
                 ConfigRecord(Bytes({0, 110, 0x0B, 1, 2, 3}));
    }

    // Lengths run from 4 to 10 bytes with I % 7, so a wrong length byte would throw off the
    // splitting of all records behind it.
    QByteArray Payload(int I) const
    {
        QByteArray p = Bytes({0x40, 90});
        for (int k = 0; k < I % 7 + 2; ++k)
            p.append(char(I * 3 + k));
        return p;
    }

    QString OnlineFolder() const { return Dir.path() + "/Logfiles/WLM_4711/Online/"; }

    QTemporaryDir Dir;
    TQKLogIdentity Id;
    QByteArray Config;
    // This time of day has no exact double, so the expected second 13 also depends on how the
    // writer rounds; cutting off the fraction could give 12.
    const TDateTime Start = Time(2026, 12, 15, 18, 20, 13);
};

TEST_F(LogWriterTest, OnlineLogHoldsHeaderConfigurationAndBatchesOfFrames)
{
    TQKLogWriter w;
    const TQKFileResult r = w.OpenOnlineLog(Id, Start, Config);
    ASSERT_TRUE(r.Ok) << r.Message.toStdString();
    EXPECT_EQ(w.LogFolder(), OnlineFolder());
    EXPECT_EQ(w.LogFileName(), "WLM_4711_2026-12-15_18-20-13");
    const QString path = OnlineFolder() + "WLM_4711_2026-12-15_18-20-13.qkl";
    EXPECT_EQ(r.FileName, path);

    QByteArrayList batch1, batch2;
    for (int i = 0; i < 10; ++i) {
        batch1.append(Payload(i));
        batch2.append(Payload(i + 10));
    }
    ASSERT_TRUE(w.FlushLog(batch1));
    // Every batch is on the disk when the flush returns.
    const QByteArray after1 = ReadAll(path);
    ASSERT_TRUE(w.FlushLog(batch2));
    ASSERT_TRUE(w.WriteGapRecord(12));
    const QByteArray file = ReadAll(path);

    // Start and corrected start are equal until a correction is set. The last byte is the
    // simulation flag, 0 here.
    const QByteArray header = Bytes({1, 19}) + Bcd7(2026, 12, 15, 18, 20, 13) + Bytes({0, 7, 0x12, 0x67}) +
                              Bcd7(2026, 12, 15, 18, 20, 13) + Bytes({0});
    ASSERT_EQ(file.left(21), header);
    EXPECT_EQ(file.mid(21, Config.size()), Config);

    const auto records = Records(file, 21 + int(Config.size()));
    ASSERT_EQ(records.size(), 21u);
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(records[size_t(i)].Kind, 2);
        EXPECT_EQ(records[size_t(i)].Data, Payload(i));
    }
    EXPECT_EQ(records[20].Kind, 3);
    EXPECT_EQ(records[20].Data, Bytes({0, 0, 0, 12}));
    EXPECT_EQ(Records(after1, 21 + int(Config.size())).size(), 10u);
    // Later writes may only append: the earlier content has to be the unchanged beginning of the
    // file.
    EXPECT_TRUE(file.startsWith(after1));
}

TEST_F(LogWriterTest, RingFlushWrapsAndAdvancesTheFlushIndex)
{
    TQKLogWriter w;
    ASSERT_TRUE(w.OpenOnlineLog(Id, Start, Config).Ok);
    std::vector<QByteArray> ring(1000);
    // Fills the places 995 to 999 and then 0 to 4; the others stay empty, so a flush that strays
    // outside the range shows up as wrong records.
    for (int i = 0; i < 10; ++i)
        ring[size_t((995 + i) % 1000)] = Payload(i);
    int flushIndex = 995;
    // The end index 5 is not written itself, and flushIndex is left on it, where the next flush
    // would go on. From 995 to 5 around a ring of 1000 makes ten frames.
    ASSERT_TRUE(w.FlushLog([&](int i) { return ring[size_t(i)]; }, 1000, flushIndex, 5));
    EXPECT_EQ(flushIndex, 5);
    const auto records = Records(ReadAll(w.LogPath(".qkl")), 21 + int(Config.size()));
    ASSERT_EQ(records.size(), 10u);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(records[size_t(i)].Data, Payload(i));
}

TEST_F(LogWriterTest, SecondSessionInTheSameSecondGetsASuffix)
{
    // All three stay open together, so the names have to differ while the earlier files are in
    // use.
    TQKLogWriter a, b, c;
    ASSERT_TRUE(a.OpenOnlineLog(Id, Start, Config).Ok);
    ASSERT_TRUE(b.OpenOnlineLog(Id, Start, Config).Ok);
    ASSERT_TRUE(c.OpenOnlineLog(Id, Start, Config).Ok);
    EXPECT_EQ(b.LogFileName(), "WLM_4711_2026-12-15_18-20-13_1");
    EXPECT_EQ(c.LogFileName(), "WLM_4711_2026-12-15_18-20-13_2");
}

TEST_F(LogWriterTest, ControllingInstrumentsWriteNoOnlineLog)
{
    for (quint16 type : {11, 12, 15}) {
        Id.DeviceType = type;
        TQKLogWriter w;
        // Opening succeeds although no file is made, so success alone does not mean that a log is
        // open; IsOpen tells. The device's folder is created all the same, but not its Online
        // subfolder.
        EXPECT_TRUE(w.OpenOnlineLog(Id, Start, Config).Ok);
        EXPECT_FALSE(w.IsOpen());
        EXPECT_EQ(w.LogFolder(), Dir.path() + "/Logfiles/WLM_4711/");
        EXPECT_TRUE(QFileInfo(w.LogFolder()).isDir());
        EXPECT_FALSE(QFileInfo::exists(OnlineFolder()));
    }
}

TEST_F(LogWriterTest, GPSOffsetRewritesOnlyTheCorrectedStart)
{
    TQKLogWriter w;
    ASSERT_TRUE(w.OpenOnlineLog(Id, Start, Config).Ok);
    ASSERT_TRUE(w.FlushLog({Payload(0)}));
    // The log already holds a frame, so the writer has to go back into the header and then append
    // again at the end. The flush after it shows whether the place was restored: the second frame
    // must follow the first.
    w.SetCorrectedStartTime(Start + 30 / 86400.0);
    ASSERT_TRUE(w.FlushLog({Payload(1)}));
    const QByteArray file = ReadAll(w.LogPath(".qkl"));
    EXPECT_EQ(file.mid(2, 7), Bcd7(2026, 12, 15, 18, 20, 13));
    // The corrected start lies behind kind and length (2), the start (7) and type and number (4),
    // so at byte 13. Thirty seconds turn 18:20:13 into 18:20:43.
    EXPECT_EQ(file.mid(13, 7), Bcd7(2026, 12, 15, 18, 20, 43));
    const auto records = Records(file, 21 + int(Config.size()));
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[1].Data, Payload(1));
}

TEST_F(LogWriterTest, FoldersThatCannotBeCreatedAreReported)
{
    // A plain file where the data folder's subfolder would have to be.
    ASSERT_TRUE(WriteAll(Dir.path() + "/Logfiles", "x"));
    TQKLogWriter w;
    const TQKFileResult online = w.OpenOnlineLog(Id, Start, Config);
    EXPECT_FALSE(online.Ok);
    EXPECT_FALSE(online.Message.isEmpty());
    EXPECT_FALSE(w.IsOpen());
    EXPECT_TRUE(w.FlushLog({Payload(0)})); // no log: nothing to do
    const TQKFileResult offline = TQKLogWriter::WriteOfflineLog(Id, Config, "abcd", 4, Start);
    EXPECT_FALSE(offline.Ok);
    EXPECT_FALSE(offline.Message.isEmpty());
    ASSERT_TRUE(WriteAll(Dir.path() + "/Simulations", "x"));
    EXPECT_FALSE(TQKLogWriter::WriteSimFile(Dir.path(), "WLM", DeviceType, Ident, Start, Config).Ok);
}

TEST_F(LogWriterTest, FilesThatCannotBeWrittenAreReported)
{
    // A folder stands where the simulation file would be written.
    ASSERT_TRUE(QDir().mkpath(Dir.path() + "/Simulations/SIM_WLM 4711.qks"));
    const TQKFileResult sim = TQKLogWriter::WriteSimFile(Dir.path(), "WLM", DeviceType, Ident, Start, Config);
    EXPECT_FALSE(sim.Ok);
    EXPECT_FALSE(sim.Message.isEmpty());
    // A memory record too long for a record's length byte.
    const TQKFileResult offline = TQKLogWriter::WriteOfflineLog(Id, Config, QByteArray(300, 'x'), 254, Start);
    EXPECT_FALSE(offline.Ok);
    EXPECT_FALSE(offline.Message.isEmpty());
}

TEST_F(LogWriterTest, OfflineLogHoldsOneRecordPerMemoryRecord)
{
    Id.Simulating = true;
    const QByteArray memory = "ABCDEFGHIJ"; // two records of 4, a rest of 2 dropped
    const TQKFileResult r = TQKLogWriter::WriteOfflineLog(Id, Config, memory, 4, Start);
    ASSERT_TRUE(r.Ok) << r.Message.toStdString();
    EXPECT_EQ(r.FileName, Dir.path() + "/Logfiles/WLM_4711/Offline/WLM_4711_2026-12-15_18-20-13.qkl");
    const QByteArray file = ReadAll(r.FileName);
    EXPECT_EQ(file.left(14), Bytes({1, 12}) + Bcd7(2026, 12, 15, 18, 20, 13) + Bytes({0, 7, 0x12, 0x67, 1}));
    EXPECT_EQ(file.mid(14, Config.size()), Config);
    const auto records = Records(file, 14 + int(Config.size()));
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].Kind, 2);
    EXPECT_EQ(records[0].Data, Bytes({0, 0}) + "ABCD");
    EXPECT_EQ(records[1].Data, Bytes({0, 0}) + "EFGH");
    // Each record takes 8 bytes: kind, length, two zeros and four of memory. The sum also shows
    // that nothing was written for the dropped rest.
    EXPECT_EQ(file.size(), 14 + Config.size() + 2 * 8);

    EXPECT_TRUE(TQKLogWriter::OfflineLogExists(Id, "2026-12-15_18-20-13"));
    EXPECT_FALSE(TQKLogWriter::OfflineLogExists(Id, "2026-12-15_18-20-14"));
    // A second read-out of the same start gets the next free name.
    const TQKFileResult again = TQKLogWriter::WriteOfflineLog(Id, Config, memory, 0, Start);
    ASSERT_TRUE(again.Ok);
    EXPECT_TRUE(again.FileName.endsWith("_18-20-13_1.qkl"));
    EXPECT_EQ(ReadAll(again.FileName).size(), 14 + Config.size());
}

TEST_F(LogWriterTest, OfflineLogExistsFindsTheSuffixedNamesOfAStartTime)
{
    const TDateTime Start = EncodeDate(2026, 12, 15) + EncodeTime(18, 20, 13, 0);
    const TQKFileResult First = TQKLogWriter::WriteOfflineLog(Id, Config, "abcd", 4, Start);
    ASSERT_TRUE(First.Ok);
    const TQKFileResult Second = TQKLogWriter::WriteOfflineLog(Id, Config, "abcd", 4, Start);
    ASSERT_TRUE(Second.Ok);
    ASSERT_TRUE(QFile::remove(First.FileName));
    EXPECT_TRUE(TQKLogWriter::OfflineLogExists(Id, "2026-12-15_18-20-13")) << "only the _1 copy is left";
    // Another start time that merely begins alike, and a suffix that is no number, count not.
    ASSERT_TRUE(QFile::rename(Second.FileName, QString(Second.FileName).replace("_1.qkl", "_x.qkl")));
    EXPECT_FALSE(TQKLogWriter::OfflineLogExists(Id, "2026-12-15_18-20-13"));
    EXPECT_FALSE(TQKLogWriter::OfflineLogExists(Id, "2026-12-15_18-20-1"));
}

// Every method returns a readable mark, so the finished file shows which ones were asked and in
// what order. Of the three components the middle one is no channel.
class FakeConfig : public TQKConfigSource
{
  public:
    QByteArray ConfigRecords() const override { return "present"; }
    QByteArray DeviceConfigRecord() const override { return "dev|"; }
    int ComponentCount() const override { return 3; }
    bool IsChannel(int Index) const override { return Index != 1; }
    // Takes its two bytes off the front of the shared array, so the next channel finds its own at
    // the start. The order of the calls therefore decides which channel gets which coefficients.
    QByteArray CalibrationRecordsFromBytes(int Index, QByteArray& Bytes) override
    {
        const QByteArray mine = Bytes.left(2);
        Bytes.remove(0, 2);
        return "cal" + mine + "|";
    }
    QByteArray ConfigText(int Index) const override { return "text|"; }
};

TEST_F(LogWriterTest, OfflineLogWithConfigurationFromCoefficients)
{
    FakeConfig config;
    // From "1122" component 0 takes "11" and component 2 takes "22"; component 1 is no channel, so
    // it adds its text and uses up no bytes.
    const TQKFileResult r = TQKLogWriter::WriteOfflineLogWithConfig(Id, config, "1122", "ABCD", 4, Start);
    ASSERT_TRUE(r.Ok);
    EXPECT_EQ(ReadAll(r.FileName).mid(14),
              QByteArray("dev|cal11|text|cal22|") + Bytes({2, 6, 0, 0}) + "ABCD");
    // Without coefficient bytes the present configuration is kept.
    const TQKFileResult empty = TQKLogWriter::WriteOfflineLogWithConfig(Id, config, {}, "ABCD", 4, Start);
    ASSERT_TRUE(empty.Ok);
    EXPECT_EQ(ReadAll(empty.FileName).mid(14), QByteArray("present") + Bytes({2, 6, 0, 0}) + "ABCD");
}

TEST_F(LogWriterTest, SimulationFileHoldsHeaderAndConfiguration)
{
    const QString path = Dir.path() + "/Simulations/SIM_WLM 4711.qks";
    // Written twice under one name: a simulation file is replaced, not given a suffix, and nothing
    // of the first content "old" may remain.
    ASSERT_TRUE(TQKLogWriter::WriteSimFile(Dir.path(), "WLM", DeviceType, Ident, Start, "old").Ok);
    const TQKFileResult r = TQKLogWriter::WriteSimFile(Dir.path(), "WLM", DeviceType, Ident, Start, Config);
    ASSERT_TRUE(r.Ok);
    EXPECT_EQ(r.FileName, path);
    EXPECT_EQ(ReadAll(path),
              Bytes({1, 12}) + Bcd7(2026, 12, 15, 18, 20, 13) + Bytes({0, 7, 0x12, 0x67, 1}) + Config);
    EXPECT_EQ(QKLogNames::SimEntry("WLM", Ident), "WLM 4711");
}

// One call of GapSamples: the last and the present tick in milliseconds, the wraps of the 32-bit
// tick between them, the sample interval and the samples expected.
struct GapCase
{
    qint64 Last, Now;
    int Wrap, Interval;
    quint32 Expected;
};

TEST(LogGapSamples, ElapsedTicksBecomeSamples)
{
    // Part of an interval does not count: 12999 ms at 1000 ms give 12. One wrap adds 2^32 to the
    // present tick, so 10000 + 2000 ms have passed in the fourth case. Thirty days would be
    // 2592000 samples but stop at 864000, the longest gap the reader accepts. An interval of 0
    // gives 0 instead of a division by zero.
    const GapCase cases[] = {
        {1000, 13000, 0, 1000, 12},
        {1000, 13999, 0, 1000, 12},
        {5000, 1000, 0, 1000, 0},                        // clock went back
        {(qint64(1) << 32) - 2000, 10000, 1, 1000, 12},  // 32-bit tick wrap
        {0, qint64(30) * 86400 * 1000, 0, 1000, 864000}, // bounded
        {0, 5000, 0, 0, 0},
    };
    for (const GapCase& c : cases)
        EXPECT_EQ(TQKLogWriter::GapSamples(c.Last, c.Now, c.Wrap, c.Interval), c.Expected)
            << c.Last << " " << c.Now;
}
} // namespace
