// Screenshots of the views as an operator sees them, for looking at by eye:
// run with VELMORA_SHOTS=<folder> (under xvfb-run with QT_QPA_PLATFORM=xcb,
// or offscreen); without it the test is skipped.
#include "ViewsTestSupport.h"

#include "controls/QKScrollBar.h"
#include "files/QKLogReader.h"
#include "files/QKLogWriter.h"
#include "views/QKSampleTable.h"

#include <QDir>
#include <QPixmap>
#include <gtest/gtest.h>

using namespace ViewsTest;

namespace {
// Builds views on a test rig, brings them into states worth looking at and grabs the host widget
// into PNG files. The first test fills the rig directly, then feeds it frames as an online device.
// The second writes a week of payloads to a log, replays that log into an empty rig and pictures
// the result at several zooms and scroll positions. Both skip when the folder variable is empty,
// so an ordinary run doesn't pay for the long log.
QString ShotFolder()
{
    return qEnvironmentVariable("VELMORA_SHOTS");
}

void Save(QWidget* W, const QString& Name)
{
    // Pending layout and paint events run first, so the picture shows the view after the latest
    // change.
    QCoreApplication::processEvents();
    // A failed assertion returns from this helper alone: the test is marked failed but goes on to
    // its next picture.
    ASSERT_TRUE(W->grab().save(QDir(ShotFolder()).filePath(Name + ".png"))) << Name.toStdString();
}

// Puts the byte 1 and a length byte before the reply: seven bytes of reply make a record of nine,
// starting 01 07. The length has one byte, so a reply may hold at most 255.
QByteArray ConfigRecordOf(const QByteArray& Reply)
{
    return QByteArray(1, char(1)) + char(Reply.size()) + Reply;
}

void AddComment(TQKDevice& D, int Sample, quint8 Kind)
{
    // A mark is tied to its sample by time, not by index; samples count from 1, so sample 200 lies
    // 200 seconds after Start.
    TMessData& M = D.CommentMarks[D.CommentMarks.Add()];
    M.Value = Start + Sample * Second;
    M.Tag = Kind;
}
} // namespace

TEST(ViewsScreenshots, SaveViews)
{
    if (ShotFolder().isEmpty())
        GTEST_SKIP() << "VELMORA_SHOTS not set";
    QDir().mkpath(ShotFolder());

    // Offline: a file of 20 minutes with a gap and three comments.
    {
        // Samples 400 to 460 are the gap, both ends included, so 61 of the 1200 have no value. The
        // comments are set outside it.
        TViewsRig R(1200, 400, 460);
        AddComment(R.D, 200, 1);
        AddComment(R.D, 700, 2);
        AddComment(R.D, 1000, 3);
        R.ShowHost();
        R.D.SwitchView(vwTimeGraph);
        Save(R.Host.get(), "time_graph_offline");
        R.D.Views().SelectComponent(R.Sal.get());
        R.Sal->SelectChannel();
        Save(R.Host.get(), "time_graph_salinity_axis");
        R.Graph()->Chart().ZoomInStep();
        R.Graph()->Chart().ZoomInStep();
        Save(R.Host.get(), "time_graph_zoomed");
        R.D.SwitchView(vwPressureGraph);
        Save(R.Host.get(), "pressure_graph");
        R.D.Views().GPSPanelVisible = true;
        R.D.SwitchView(vwTable);
        Save(R.Host.get(), "table");
    }
    // Online: the graph follows the newest sample.
    {
        TViewsRig R(300);
        // Set before the view is built, so that the graph opens as that of a running session.
        R.D.DeviceConnected = true;
        R.D.Online = true;
        R.ShowHost();
        R.D.SwitchView(vwTimeGraph);
        Save(R.Host.get(), "online_first_minutes");
        // The frames go through the device's own sample processing.
        for (int I = 0; I < 600; ++I)
            R.ProcessFrame();
        // 300 samples from the rig and 600 frames make 900, fifteen minutes at one per second.
        EXPECT_EQ(R.D.SampleCount, 900);
        Save(R.Host.get(), "online_after_15_minutes");
        R.D.SwitchView(vwPressureGraph);
        for (int I = 0; I < 30; ++I)
            R.ProcessFrame();
        Save(R.Host.get(), "online_pressure");
        R.D.SwitchView(vwTable);
        for (int I = 0; I < 5; ++I)
            R.ProcessFrame();
        Save(R.Host.get(), "online_table");
    }
}

namespace {
constexpr int WeekSamples = 7 * 86400;
constexpr double ValueScale = 100;

// The words follow the order of the rig's Channels(): temperature, salinity, pressure. For I = 0
// they are 1000, 3900 and 2500. The sines keep the values between 1 and 45, so the cast to an
// unsigned word can't wrap.
QByteArray WeekPayload(int I)
{
    // Three channels' words as the instrument sends them, hundredths of the unit.
    const double T = 10 + 8 * std::sin(I / 5000.0) + std::sin(I / 60.0);
    const double S = 35 + 4 * std::cos(I / 9000.0);
    const double P = 25 + 20 * std::sin(I / 20000.0);
    QByteArray B;
    for (double V : {T, S, P})
        B += WordToBE(quint16(std::lround(V * ValueScale)));
    return B;
}

// A replayed file: its records become samples as the replay makes them.
void ReplayWeek(TViewsRig& R, const QString& FileName)
{
    TQKLogReader Reader;
    ASSERT_TRUE(Reader.Open(FileName)) << Reader.Message().toStdString();
    // Must precede the replay: AddOne reckons every time stamp from the session start.
    R.D.SessionStart = Reader.Header().StartTime;
    auto AddOne = [&](bool Gap, const QByteArray& P) {
        // The sample number and the time advance through a gap as well; just the stored stamp
        // becomes 0. Otherwise the samples after the gap would move left on the time axis.
        const int I = ++R.D.SampleCount;
        R.D.LastSampleTime = R.D.SessionStart + I * Second;
        TMessData& S = R.D.TimeStamps[R.D.TimeStamps.Add()];
        S.Value = Gap ? 0 : R.D.LastSampleTime;
        S.Gap = Gap;
        // Byte positions count from 1, so the three words are read at 1, 3 and 5.
        int W = 1;
        for (TViewChannel* C : R.Channels()) {
            C->AddSample(GetWordBE(P, W) / ValueScale, Gap);
            W += 2;
        }
    };
    const TQKReplayResult Res =
        Reader.ReplayLog([&](QByteArrayView P, qint64) { AddOne(false, P.toByteArray()); },
                         [&](quint32 N) {
                             // One gap record stands for N missing samples, and each gets its own
                             // entry to keep all lists equally long.
                             for (quint32 K = 0; K < N; ++K)
                                 AddOne(true, QByteArray());
                         });
    ASSERT_TRUE(Res.Complete) << Res.Message.toStdString();
}
} // namespace

TEST(ViewsScreenshots, SevenDayReplay)
{
    if (ShotFolder().isEmpty())
        GTEST_SKIP() << "VELMORA_SHOTS not set";
    QTemporaryDir Dir;
    TQKLogIdentity Id{Dir.path(), "TRV", 1, 301, false};
    TQKLogWriter Writer;
    ASSERT_TRUE(Writer.OpenOnlineLog(Id, Start, ConfigRecordOf(QByteArray::fromHex("00000a0001012d"))).Ok);
    QByteArrayList Batch;
    for (int I = 1; I <= WeekSamples; ++I) {
        Batch.append(WeekPayload(I));
        // Batches of 1000 keep the week's payloads from piling up in memory.
        if (Batch.size() == 1000) {
            ASSERT_TRUE(Writer.FlushLog(Batch));
            Batch.clear();
        }
        // After 259200 samples the batch holds 200 payloads. They have to be written before the
        // gap record, or the gap would come too early in the file.
        if (I == 3 * 86400) {
            ASSERT_TRUE(Writer.FlushLog(Batch));
            Batch.clear();
            ASSERT_TRUE(Writer.WriteGapRecord(3 * 3600)); // three hours without the instrument
        }
    }
    // The last 600 payloads don't fill a batch and would be lost without this call.
    ASSERT_TRUE(Writer.FlushLog(Batch));
    const QString File = Writer.LogPath(".qkl");
    Writer.CloseLog();

    // Starts without samples, so that the replay numbers them from 1.
    TViewsRig R(0);
    ReplayWeek(R, File);
    // 604800 samples and 10800 gap entries make 615600.
    EXPECT_EQ(R.D.SampleCount, WeekSamples + 3 * 3600);
    R.ShowHost();
    R.D.SwitchView(vwTimeGraph);
    Save(R.Host.get(), "week_full");
    TQKChart& C = R.Graph()->Chart();
    for (int K = 0; K < 12; ++K)
        C.ZoomInStep();
    Save(R.Host.get(), "week_zoomed");
    auto* Bar = R.Graph()->HorizontalScrollBar();
    for (int K = 0; K < 5; ++K)
        Bar->Scroll(scPageDown);
    // Ends the scroll movement before the picture is taken, as a released mouse button would.
    Bar->Scroll(scEndScroll);
    Save(R.Host.get(), "week_zoomed_scrolled");
    // The thumb dragged to the end of the bar.
    Bar->Scroll(scTrack, Bar->Max() - Bar->PageSize() + 1);
    Bar->Scroll(scEndScroll);
    Save(R.Host.get(), "week_zoomed_end");
    R.D.SwitchView(vwPressureGraph);
    Save(R.Host.get(), "week_pressure");
    R.D.SwitchView(vwTable);
    Save(R.Host.get(), "week_table");
}
