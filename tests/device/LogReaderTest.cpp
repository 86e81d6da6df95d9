/*
 * Log files written by TQKLogWriter, or put together byte by byte, go through TQKLogReader and
 * TQKManipulatedFileSaver, and what comes back is compared with what went in. The fixture holds a
 * temporary folder, an identity and three configuration replies; WriteSession turns them into one
 * session on disk, and Replay gathers the frames and gaps the reader hands to its callbacks. A
 * reader opens its data first and is then asked for header, replies or replay. The saving tests
 * share the fixture: they save a written session under a new configuration and read the copy back.
 */
#include "LogTestLayout.h"
#include "files/QKLogReader.h"
#include "files/QKLogWriter.h"
#include "files/QKManipulatedFileSaver.h"

#include <QFileInfo>
#include <gtest/gtest.h>

using namespace LogLayout;

namespace {
struct TReplayed
{
    std::vector<QByteArray> Data;
    std::vector<quint32> Gaps;
    TQKReplayResult Result;
};

// Frames and gaps go into separate lists, so a test sees their number and content but not where a
// gap lay between the frames. A view owns no bytes, which is why each frame is copied before its
// callback returns.
TReplayed Replay(TQKLogReader& R)
{
    TReplayed t;
    t.Result = R.ReplayLog([&](QByteArrayView P, qint64) { t.Data.push_back(P.toByteArray()); },
                           [&](quint32 N) { t.Gaps.push_back(N); });
    return t;
}

class LogReaderTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs without
        // its folder.
        ASSERT_TRUE(Dir.isValid());
        Id.DataFolder = Dir.path();
        Id.DeviceName = "TRV";
        Id.DeviceType = 1;
        Id.IdentNo = 301;
        // The tests query these by their first two bytes: one reply for 0,0 and two for 0,110. As
        // records they take 2 + 7, 2 + 5 and 2 + 4 bytes, so Config has 22 bytes.
        Replies = {Bytes({0, 0, 0x0A, 0, 1, 1, 0x2D}), Bytes({0, 110, 0x0B, 9, 9}), Bytes({0, 110, 0x0C, 1})};
        for (const QByteArray& r : Replies)
            Config += ConfigRecord(r);
    }

    QByteArray Payload(int I) const { return Bytes({0x40, 88 + I % 5, I & 255, I >> 8, 0x11}); }

    // A session of three batches of ten, a 12-sample gap and five more frames.
    QString WriteSession()
    {
        // EXPECT and not ASSERT: a failing ASSERT returns without a value, which does not compile
        // in a function returning a QString. The counter n runs on through all batches, so
        // Payload(30) is the first frame behind the gap.
        TQKLogWriter w;
        EXPECT_TRUE(w.OpenOnlineLog(Id, Start, Config).Ok);
        int n = 0;
        for (int b = 0; b < 3; ++b) {
            QByteArrayList batch;
            for (int i = 0; i < 10; ++i)
                batch.append(Payload(n++));
            EXPECT_TRUE(w.FlushLog(batch));
        }
        EXPECT_TRUE(w.WriteGapRecord(12));
        QByteArrayList rest;
        for (int i = 0; i < 5; ++i)
            rest.append(Payload(n++));
        EXPECT_TRUE(w.FlushLog(rest));
        return w.LogPath(".qkl");
    }

    QTemporaryDir Dir;
    TQKLogIdentity Id;
    std::vector<QByteArray> Replies;
    QByteArray Config;
    // Six o'clock is exactly a quarter of a day, a fraction a double holds without rounding.
    const TDateTime Start = Time(2026, 3, 1, 6, 0, 0);
};

TEST_F(LogReaderTest, GivesBackHeaderConfigurationRecordsAndGaps)
{
    const QString path = WriteSession();
    TQKLogReader r;
    ASSERT_TRUE(r.Open(path));
    EXPECT_TRUE(r.IsLog());
    EXPECT_EQ(r.Ext(), ".qkl");
    EXPECT_EQ(r.Folder(), QFileInfo(path).path() + "/");
    EXPECT_EQ(r.FileName(), "TRV_301_2026-03-01_06-00-00");
    EXPECT_EQ(r.HeaderKind(), TQKHeaderKind::Online);
    EXPECT_DOUBLE_EQ(r.Header().StartTime, Start);
    EXPECT_DOUBLE_EQ(r.Header().CorrectedStartTime, Start);
    EXPECT_EQ(r.Header().DeviceType, 1);
    EXPECT_EQ(r.Header().IdentNo, 301);
    EXPECT_FALSE(r.Header().SimFlag);
    EXPECT_EQ(r.ConfigReplies(), Replies);

    // The stored replies answer the configuration queries in order; a query
    // for another address gets nothing and consumes nothing.
    EXPECT_EQ(r.ReplayReply(Bytes({0, 0, 1})), Replies[0]);
    // The one reply for 0,0 is used up by now. That this query fails must not move the place of
    // the replies for 0,110, which the next two queries still get in stored order.
    EXPECT_TRUE(r.ReplayReply(Bytes({0, 0, 1})).isEmpty());
    EXPECT_EQ(r.ReplayReply(Bytes({0, 110, 1})), Replies[1]);
    EXPECT_EQ(r.ReplayReply(Bytes({0, 110, 4, 0})), Replies[2]);
    EXPECT_TRUE(r.ReplayReply(Bytes({0, 110, 4, 1})).isEmpty());

    const TReplayed t = Replay(r);
    EXPECT_TRUE(t.Result.Complete);
    ASSERT_EQ(t.Data.size(), 35u);
    for (int i = 0; i < 35; ++i)
        EXPECT_EQ(t.Data[size_t(i)], Payload(i));
    EXPECT_EQ(t.Gaps, std::vector<quint32>{12});
    // Samples count the missing ones too: 35 frames and a gap of 12 make 47.
    EXPECT_EQ(t.Result.SampleCount(), 47);
}

TEST_F(LogReaderTest, LogCutMidRecordGivesEveryCompleteFrame)
{
    const QString path = WriteSession();
    QByteArray file = ReadAll(path);
    // An online header takes 21 bytes: kind and length, 7 for the start, 4 for type and number, 7
    // for the corrected start, 1 flag. With 22 bytes of Config the data begins at 43, and the cut
    // at 43 + 133 + 3 = 179 leaves kind, length and one byte of the 20th frame.
    const qint64 dataStart = 21 + Config.size();
    // Cut inside the 20th frame (each record is 7 bytes).
    file.truncate(int(dataStart + 19 * 7 + 3));
    ASSERT_TRUE(WriteAll(path, file));
    TQKLogReader r;
    ASSERT_TRUE(r.Open(path));
    const TReplayed t = Replay(r);
    EXPECT_FALSE(t.Result.Complete);
    EXPECT_FALSE(t.Result.Message.isEmpty());
    ASSERT_EQ(t.Data.size(), 19u);
    EXPECT_EQ(t.Data.back(), Payload(18));
}

TEST_F(LogReaderTest, DamagedGapRecordEndsTheReplayKeepingWhatWasRead)
{
    // Only header and configuration are kept, so each case can put its own records behind them.
    const QByteArray head = ReadAll(WriteSession()).left(int(21 + Config.size()));
    struct Case
    {
        QByteArray Gap;
        size_t Gaps;
        bool Complete;
    };
    // The count is stored highest byte first: 0x000D2F00 is 13 * 65536 + 12032 = 864000, ten days
    // of one sample a second.
    const QByteArray TenDays = Bytes({3, 4, 0, 0x0D, 0x2F, 0x00});
    const Case cases[] = {
        {TenDays, 1, true},                             // 864000: the longest allowed
        {Bytes({3, 4, 0, 0x0D, 0x2F, 0x01}), 0, false}, // one more: corrupt
        {Bytes({3, 4, 0xFF, 0xFF, 0xFF, 0xFF}), 0, false},
        {Bytes({3, 3, 0, 0, 1}), 0, false},
        {Bytes({3, 4, 0, 0x06, 0x97, 0x80}) + Bytes({3, 4, 0, 0x06, 0x97, 0x80}), 2, true},
        // Ten days, and ten more for each data record before them, are the
        // most a file's gaps may add up to: here twenty.
        {TenDays + TenDays, 2, true},
        {TenDays + TenDays + Bytes({3, 4, 0, 0, 0, 1}), 2, false},
        {TenDays + TenDays + TenDays, 2, false},
    };
    // Each case lies between two frames, and the second one arrives only if the replay got past
    // the gaps, hence 2 frames or 1. One frame before the gaps allows 2 * 864000 = 1728000 samples
    // in all; a gap that would go beyond, even by a single sample, is not handed out and ends the
    // replay.
    for (const Case& c : cases) {
        TQKLogReader r;
        ASSERT_TRUE(r.OpenData(head + Bytes({2, 2, 0x40, 90}) + c.Gap + Bytes({2, 2, 0x40, 91}), true));
        const TReplayed t = Replay(r);
        EXPECT_EQ(t.Gaps.size(), c.Gaps);
        EXPECT_EQ(t.Result.Complete, c.Complete);
        EXPECT_EQ(t.Result.Message.isEmpty(), c.Complete);
        EXPECT_LE(t.Result.GapSamples, 2 * 864000);
        EXPECT_EQ(t.Data.size(), c.Complete ? 2u : 1u);
        EXPECT_EQ(t.Data.front(), Bytes({0x40, 90}));
    }
}

TEST_F(LogReaderTest, ExtensionDecidesReplayWhateverItsCaseOrLength)
{
    const QByteArray file = ReadAll(WriteSession());
    struct Case
    {
        const char* Name;
        const char* Ext;
        bool IsLog;
    };
    const Case cases[] = {{"X.QKL", ".QKL", true},
                          {"X.qkl", ".qkl", true},
                          {"X.qkpx", ".qkpx", false},
                          {"X.qkp", ".qkp", false},
                          {"Y.2.qks", ".qks", false}};
    // The same bytes stand under every name, so a difference in the result can come from the
    // extension alone. Header and configuration are read in each case; only the data records are
    // held back when the file is no log.
    for (const Case& c : cases) {
        const QString path = Dir.path() + "/" + c.Name;
        ASSERT_TRUE(WriteAll(path, file));
        TQKLogReader r;
        ASSERT_TRUE(r.Open(path));
        EXPECT_EQ(r.Ext(), c.Ext);
        // Only the last extension is taken off: "Y.2.qks" gives the name "Y.2".
        EXPECT_EQ(r.FileName(), QString(c.Name).chopped(int(strlen(c.Ext))));
        EXPECT_EQ(r.IsLog(), c.IsLog);
        EXPECT_EQ(r.ConfigReplies(), Replies);
        EXPECT_EQ(Replay(r).Data.size(), c.IsLog ? 35u : 0u);
    }
}

TEST_F(LogReaderTest, OtherFilesAreReadOnlyToTheirFirst1024Bytes)
{
    TQKLogHeader h;
    h.Kind = TQKHeaderKind::Offline;
    h.StartTime = Start;
    QByteArray file = h.Encode();
    const QByteArray big(200, 'x');
    for (int i = 0; i < 6; ++i)
        file += ConfigRecord(Bytes({0, 110}) + big);
    TQKLogReader r;
    ASSERT_TRUE(r.OpenData(file, false));
    // 14 + 5 * 204 = 1034: the fifth record is cut at 1024 bytes, the sixth unread.
    ASSERT_EQ(r.ConfigReplies().size(), 5u);
    EXPECT_EQ(r.ConfigReplies()[3].size(), 202);
    // A configuration record cut by the limit is kept with the bytes that are there, while a cut
    // data record is dropped. Four whole records and the fifth's kind and length end at 14 + 816 +
    // 2 = 832, which leaves 192 of its 202 bytes.
    EXPECT_EQ(r.ConfigReplies()[4].size(), 1024 - 14 - 4 * 204 - 2);
    EXPECT_EQ(r.HeaderKind(), TQKHeaderKind::Offline);
    EXPECT_DOUBLE_EQ(r.Header().StartTime, Start);
}

// Files that are no logs are refused with the reason; an odd header length
// with a valid start is still read, its records right behind it.
TEST_F(LogReaderTest, FilesWithoutAValidHeaderAreRefused)
{
    // A fixed seed gives the same bytes on every run, so a failure can be repeated.
    QByteArray Random(300, '\0');
    quint32 Seed = 12345;
    for (char& C : Random) {
        Seed = Seed * 1103515245u + 12345u;
        C = char(Seed >> 24);
    }
    const TDateTime Start = Time(2026, 3, 1, 6, 0, 0);
    TQKLogHeader Valid;
    Valid.StartTime = Start;
    Valid.CorrectedStartTime = Start;
    Valid.DeviceType = 1;
    Valid.IdentNo = 7;
    const QByteArray Header = Valid.Encode();
    const struct
    {
        const char* Name;
        QByteArray Data;
        const char* Reason;
    } Cases[] = {
        {"empty", {}, "shorter than its header"},
        {"shorter than its header", Bytes({1, 19, 0x13}), "shorter than its header"},
        {"header cut", Header.left(12), "shorter than its header"},
        {"random bytes", Random, "not a log"},
        {"zero start time", Bytes({1, 19}) + QByteArray(19, '\0'), "start time is not valid"},
        {"no header record", Bytes({2, 19}) + Header.mid(2), "does not start with a header"},
    };
    // The message has to name the particular reason and also say that the file is not a log, so
    // both texts are looked for in every case.
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        TQKLogReader r;
        EXPECT_FALSE(r.OpenData(C.Data, true));
        EXPECT_TRUE(r.Message().contains(C.Reason)) << r.Message().toStdString();
        EXPECT_TRUE(r.Message().contains("not a log")) << r.Message().toStdString();
    }

    // A length of 15 is neither the 19 of an online header nor the 12 of an offline one; the
    // reader takes it as offline. The configuration record is found only if the reader steps over
    // the 15 bytes the file states and not over a fixed header size.
    TQKLogReader odd;
    ASSERT_TRUE(odd.OpenData(Bytes({1, 15}) + Header.mid(2, 13) + QByteArray(2, '\0') +
                                 ConfigRecord(Bytes({0, 0, 7})) + Bytes({2, 1, 5}),
                             true));
    EXPECT_EQ(odd.HeaderKind(), TQKHeaderKind::Offline);
    EXPECT_DOUBLE_EQ(odd.Header().StartTime, Start);
    EXPECT_EQ(odd.ReplayReply(Bytes({0, 0})), Bytes({0, 0, 7}));
    EXPECT_EQ(Replay(odd).Data, std::vector<QByteArray>{Bytes({5})});

    TQKLogReader r;
    EXPECT_FALSE(r.Open(Dir.path() + "/missing.qkl"));
    EXPECT_FALSE(r.Message().isEmpty());
}

TEST_F(LogReaderTest, OfflineLogAndSimulationFileReadBack)
{
    Id.Simulating = true;
    const TQKFileResult off = TQKLogWriter::WriteOfflineLog(Id, Config, "ABCDEFGH", 4, Start);
    ASSERT_TRUE(off.Ok);
    TQKLogReader r;
    ASSERT_TRUE(r.Open(off.FileName));
    EXPECT_EQ(r.HeaderKind(), TQKHeaderKind::Offline);
    EXPECT_TRUE(r.Header().SimFlag);
    EXPECT_EQ(r.ConfigReplies(), Replies);
    // Each memory record comes back with the two zero bytes the writer puts in front of it.
    EXPECT_EQ(Replay(r).Data, (std::vector<QByteArray>{Bytes({0, 0}) + "ABCD", Bytes({0, 0}) + "EFGH"}));

    const TQKFileResult sim = TQKLogWriter::WriteSimFile(Dir.path(), "TRV", 1, 301, Start, Config);
    ASSERT_TRUE(sim.Ok);
    // The reader is used a second time on purpose: had Open added to the replies of the first
    // file, the comparison below would find six instead of three.
    ASSERT_TRUE(r.Open(sim.FileName));
    EXPECT_TRUE(r.Header().SimFlag);
    EXPECT_EQ(r.ConfigReplies(), Replies);
}

class LogSaveTest : public LogReaderTest
{
  protected:
    // Describes a log as one that was opened and then changed. FileModified has to be true, as the
    // saver otherwise answers NotModified and writes nothing.
    TQKManipulatedFile Opened(const QString& Path)
    {
        const QFileInfo info(Path);
        TQKManipulatedFile f;
        f.LogFolder = info.path() + "/";
        f.LogFileName = info.completeBaseName();
        f.DeviceName = "TRV";
        f.IdentNo = 301;
        f.SessionStart = Start;
        f.FileModified = true;
        return f;
    }
};

TEST_F(LogSaveTest, CopyHoldsNewConfigurationAndTheOldRecords)
{
    const QString path = WriteSession();
    ASSERT_TRUE(WriteAll(path.chopped(4) + ".qkc", "comments"));
    // The middle reply grows from 5 to 11 bytes, so the records behind the configuration move by
    // 6. A copy that patched the old bytes in place would damage them.
    const std::vector<QByteArray> newReplies = {Replies[0], Bytes({0, 110, 0x0B, 9, 9, 1, 2, 3, 4, 5, 6}),
                                                Replies[2]};
    QByteArray newConfig;
    for (const QByteArray& r : newReplies)
        newConfig += ConfigRecord(r);
    TQKManipulatedFile f = Opened(path);
    QString message;
    ASSERT_EQ(TQKManipulatedFileSaver::SaveManipulatedFile(
                  f, newConfig, [] { return TQKSaveAnswer::Save; }, &message),
              TQKSaveResult::Saved)
        << message.toStdString();
    EXPECT_FALSE(f.FileModified);
    // After saving, the description names the copy, so the paths built from it below lead to the
    // new file.
    EXPECT_EQ(f.LogFileName, "TRV_301_2026-03-01_06-00-00_1");
    const QString copy = f.LogFolder + f.LogFileName + ".qkl";
    const QByteArray old = ReadAll(path);
    const QByteArray saved = ReadAll(copy);
    EXPECT_EQ(saved.left(21), old.left(21));
    EXPECT_EQ(saved.mid(21, newConfig.size()), newConfig);
    // The data records are compared from two different offsets, since the old and the new
    // configuration differ in length.
    EXPECT_EQ(saved.mid(21 + newConfig.size()), old.mid(21 + Config.size()));
    EXPECT_EQ(ReadAll(f.LogFolder + f.LogFileName + ".qkc"), "comments");

    TQKLogReader r;
    ASSERT_TRUE(r.Open(copy));
    EXPECT_EQ(r.ConfigReplies(), newReplies);
    const TReplayed t = Replay(r);
    EXPECT_EQ(t.Data.size(), 35u);
    EXPECT_EQ(t.Gaps, std::vector<quint32>{12});
}

TEST_F(LogSaveTest, NameOfACopyDropsTheSuffixOfTheOpenedFile)
{
    WriteSession();
    const QString second = WriteSession(); // ..._1.qkl
    TQKManipulatedFile f = Opened(second);
    EXPECT_EQ(f.LogFileName, "TRV_301_2026-03-01_06-00-00_1");
    // The suffix is replaced, not extended: "_1" opened gives "_2", the next free number, and not
    // "_1_1".
    EXPECT_EQ(TQKManipulatedFileSaver::NewFileName(f), "TRV_301_2026-03-01_06-00-00_2");
}

TEST_F(LogSaveTest, AnswersAndFailures)
{
    const QString path = WriteSession();
    TQKManipulatedFile f = Opened(path);
    EXPECT_EQ(TQKManipulatedFileSaver::SaveManipulatedFile(f, Config, [] { return TQKSaveAnswer::Cancel; }),
              TQKSaveResult::Cancelled);
    EXPECT_TRUE(f.FileModified);

    // Nothing to copy: a failure, and the change is not forgotten.
    TQKManipulatedFile gone = f;
    gone.LogFileName = "missing";
    QString message;
    EXPECT_EQ(TQKManipulatedFileSaver::SaveManipulatedFile(gone, Config, {}, &message),
              TQKSaveResult::Failed);
    EXPECT_TRUE(gone.FileModified);
    EXPECT_FALSE(message.isEmpty());

    // Declining to save settles the change: the flag is cleared, and so the next call finds
    // nothing to do.
    EXPECT_EQ(TQKManipulatedFileSaver::SaveManipulatedFile(f, Config, [] { return TQKSaveAnswer::DontSave; }),
              TQKSaveResult::Discarded);
    EXPECT_FALSE(f.FileModified);
    EXPECT_EQ(TQKManipulatedFileSaver::SaveManipulatedFile(f, Config, {}), TQKSaveResult::NotModified);
    // None of the calls above may have left a copy behind.
    EXPECT_FALSE(QFileInfo::exists(f.LogFolder + f.LogFileName + "_1.qkl"));
}
} // namespace
