// The comments of a session kept in step in the ".qkc", the comments menu and
// the marks of the time graph, through the device's operations.

#include "DeviceFilesSupport.h"
#include "LogTestLayout.h"
#include "files/QKCommentsFile.h"

#include <QFileInfo>
#include <gtest/gtest.h>

using namespace FilesTest;

namespace {

// TDateTime counts in days, so one second is 1/86400.
constexpr double Second = 1.0 / 86400.0;

// Connects the device's comments to a menu, an editor and a chart that the tests can inspect. The
// log files go to a temporary folder, and the session starts at a fixed time, so captions and
// record times can be predicted.
class DeviceCommentsTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // A fatal failure here keeps the test body from running without a folder to write to.
        ASSERT_TRUE(Data.isValid());
        WriteTemplates(Data.path());
        Identify(Device, Data.path());
        Device.Comments().SetComentsMenu(&Menu);
        Device.Comments().CommentEditor = &Editor;
        Device.Comments().CommentChart = &Chart;
        Device.LogFolder = Data.path() + "/";
        Device.LogFileName = "TRV_1001_2026-01-05_10-00-00";
        Device.SessionStart = LogLayout::Time(2026, 1, 5, 10, 0, 0);
        Device.LastSampleTime = Device.SessionStart;
    }

    // Reads the file back from disk, so the tests check what was really written and not what the
    // device holds in memory.
    std::vector<TQKCommentRecordData> FileRecords() const
    {
        return TQKCommentsFile::ReadRecords(LogLayout::ReadAll(Device.Comments().CommentsFileName()));
    }
    TDateTime At(int Seconds) const { return Device.SessionStart + Seconds * Second; }
    // Builds the expected menu text with a number padded to two digits: Caption(1, 10, "first")
    // gives "01. 2026-01-05 10:00:10 first".
    QString Caption(int Number, int Seconds, const QString& Text) const
    {
        return QString("%1. ").arg(Number, 2, 10, QChar('0')) +
               FormatDateTime("yyyy-mm-dd hh:nn:ss", At(Seconds)) + ' ' + Text;
    }

    QTemporaryDir Data;
    TFilesDevice Device;
    TMenu Menu;
    TEditor Editor;
    TChart Chart;
};

} // namespace

TEST_F(DeviceCommentsTest, CommentsStayInTimeOrderInFileMenuAndMarks)
{
    Device.Comments().AddComment("first", Device.Comments().CommentsFileName(), ckUser, At(10));
    Device.Comments().AddComment("third", Device.Comments().CommentsFileName(), ckUser, At(30));
    // Added last but placed between the others by its time. The returned 2 is its position counted
    // from 1.
    EXPECT_EQ(Device.Comments().AddComment("second", Device.Comments().CommentsFileName(), ckUser, At(20)),
              2);

    const auto Records = FileRecords();
    ASSERT_EQ(Records.size(), 3u);
    EXPECT_EQ(Records[0].Text, "first");
    EXPECT_EQ(Records[1].Text, "second");
    EXPECT_EQ(Records[2].Text, "third");
    EXPECT_EQ(Menu.Captions(),
              (std::vector<QString>{TQKCommentsFile::SetCommentCaption, "-", Caption(1, 10, "first"),
                                    Caption(2, 20, "second"), Caption(3, 30, "third")}));
    ASSERT_EQ(Device.CommentMarks.Count(), 4) << "three marks after the sentinel";
    for (int I = 0; I < 3; ++I)
        EXPECT_EQ(Device.CommentMarks[I + 1].Value, At(10 * (I + 1))) << "mark k-1 for menu position k";
    EXPECT_EQ(Chart.SeriesCreated, 3) << "the series is asked for before each mark";
}

TEST_F(DeviceCommentsTest, NewCommentsInOneSecondGetTimesOneSecondApart)
{
    Device.Comments().EnableSetComment(true);
    // Sample count and cursor differ on purpose: the expected At(5) shows that the newest sample
    // was used and not the cursor at 3.
    Device.SampleCount = 5;
    Device.CursorSample = 3;
    Device.DeviceConnected = true;
    Editor.NewText = "typed";
    Menu.Items[0].OnClick(); // "SetComment" through the menu
    // The sample has not moved on, so this comment would get the same time as the one before. It
    // is shifted by a second, from At(5) to At(6).
    Device.Comments().NewComment();
    ASSERT_EQ(Editor.Shown.size(), 2u);
    EXPECT_EQ(Editor.Shown[0], "Comment:\r\n") << "pre-filled from Comments.txt";
    const auto Records = FileRecords();
    ASSERT_EQ(Records.size(), 2u);
    EXPECT_EQ(Records[0].Time, At(5)) << "connected: the newest sample";
    EXPECT_EQ(Records[1].Time, At(6));
    EXPECT_EQ(Records[1].Kind, ckUser);
    EXPECT_TRUE(Menu.Items[0].Enabled) << "the rebuilt menu keeps SetComment enabled";

    Device.DeviceConnected = false;
    Editor.Ok = false;
    // The editor does open here and is cancelled, which makes it the third showing. The count is
    // still 3 after the next call, so that one stopped before the editor.
    Device.Comments().NewComment();
    EXPECT_EQ(FileRecords().size(), 2u) << "Cancel writes nothing";
    // When not connected, a new comment takes its time from the cursor, and 0 means that no sample
    // is under it.
    Device.CursorSample = 0;
    Editor.Ok = true;
    Device.Comments().NewComment();
    EXPECT_EQ(Editor.Shown.size(), 3u) << "no cursor sample: no editor";
}

TEST_F(DeviceCommentsTest, CommunicationErrorIndexIsWhereTheCommentWent)
{
    Device.Comments().AddComment("later", Device.Comments().CommentsFileName(), ckUser, At(50));
    Device.SampleCount = 20;
    Device.LastSampleTime = At(20);
    // as the recovery adds it: the text names the newest sample's time
    const QString Text = "Communication Error at " + FormatDateTime("yyyy-mm-dd hh:nn:ss", At(20));
    // This overload returns the record index counted from 0, which EditComment takes below. A
    // caller that assumed the last record would change the user's comment at 50 seconds.
    EXPECT_EQ(Device.Comments().AddComment(ckCommError, Text, Device.LastSampleTime), 0)
        << "earlier than the user comment: record 0, not the last one";
    // For this comment the text is appended and the first line is kept, as the expected record
    // shows.
    Device.Comments().EditComment(0, "\r\nNo Data at 00:00:05");
    const auto Records = FileRecords();
    ASSERT_EQ(Records.size(), 2u);
    EXPECT_EQ(Records[0].Kind, ckCommError);
    EXPECT_EQ(Records[0].Time, At(20));
    EXPECT_EQ(Records[0].Text, "Communication Error at " +
                                   FormatDateTime("yyyy-mm-dd hh:nn:ss", At(20)).toLatin1() +
                                   "\r\nNo Data at 00:00:05");
    EXPECT_EQ(Records[1].Text, "later");
}

TEST_F(DeviceCommentsTest, GoToCommentCentresTheAxisAndEditsTheComment)
{
    Device.Comments().AddComment("a", Device.Comments().CommentsFileName(), ckUser, At(10));
    Device.Comments().AddComment("b", Device.Comments().CommentsFileName(), ckUser, At(100));
    // The axis spans 20 seconds. Centred on the comment at 100 seconds it has to run from 90 to
    // 110, with its span unchanged.
    Chart.Min = At(0);
    Chart.Max = At(20);
    Editor.NewText = "b edited";
    // Items 0 and 1 are the SetComment entry and the separator, so comment k, counted from 0, is
    // item k + 2.
    Menu.Items[3].OnClick(); // the second comment
    EXPECT_NEAR(Chart.Min, At(90), 1e-9);
    EXPECT_NEAR(Chart.Max, At(110), 1e-9);
    ASSERT_EQ(Editor.Shown.size(), 1u);
    EXPECT_EQ(Editor.Shown[0], "b");
    EXPECT_EQ(FileRecords()[1].Text, "b edited");
    EXPECT_EQ(Menu.Items[3].Caption, Caption(2, 100, "b edited"));

    Device.DeviceConnected = true; // while connected the axis follows the data
    Device.Comments().GoToComment(0);
    // Centring on the comment at 10 seconds would have put the minimum at At(0); it stays at 90
    // seconds.
    EXPECT_NEAR(Chart.Min, At(90), 1e-9);
}

// Editor.Yes is the answer to the confirmation. After the first deletion the remaining comment
// moves to index 0 and is renumbered 1, which is why the same index is deleted twice. The refused
// attempt does not repaint the chart.
TEST_F(DeviceCommentsTest, DeleteRemovesMarkRecordAndItemAndTheLastOneTheFile)
{
    Device.Comments().AddComment("a", Device.Comments().CommentsFileName(), ckUser, At(10));
    Device.Comments().AddComment("b", Device.Comments().CommentsFileName(), ckHeader, At(20));
    Editor.Yes = false;
    EXPECT_FALSE(Device.Comments().DeleteComment(0));
    EXPECT_EQ(FileRecords().size(), 2u);
    Editor.Yes = true;
    EXPECT_TRUE(Device.Comments().DeleteComment(0));
    EXPECT_EQ(Menu.Captions(),
              (std::vector<QString>{TQKCommentsFile::SetCommentCaption, "-", Caption(1, 20, "b")}));
    EXPECT_EQ(Device.CommentMarks.Count(), 2);
    EXPECT_EQ(Chart.Repaints, 1);
    EXPECT_TRUE(Device.Comments().DeleteComment(0));
    EXPECT_FALSE(QFileInfo::exists(Device.Comments().CommentsFileName()));
    EXPECT_EQ(Menu.Count(), 2);
}

TEST_F(DeviceCommentsTest, LoadAndClearFollowTheFile)
{
    Device.Comments().AddComment("one", Device.Comments().CommentsFileName(), ckUser, At(1));
    Device.Comments().AddComment("two", Device.Comments().CommentsFileName(), ckCommError, At(2));
    // Clearing empties the menu and the marks but must not touch the file, or closing a session
    // would lose its comments. LoadComments then rebuilds both from the file.
    Device.Comments().ClearComments();
    EXPECT_EQ(Menu.Count(), 2);
    EXPECT_EQ(Device.CommentMarks.Count(), 1) << "only the sentinel";
    EXPECT_EQ(FileRecords().size(), 2u) << "clearing leaves the file";
    Device.Comments().LoadComments();
    EXPECT_EQ(Menu.Captions(), (std::vector<QString>{TQKCommentsFile::SetCommentCaption, "-",
                                                     Caption(1, 1, "one"), Caption(2, 2, "two")}));
    // The mark's Tag carries the kind of the comment, so the kind survives the way through the
    // file. Index 2 is the second comment after the sentinel.
    EXPECT_EQ(Device.CommentMarks[2].Tag, ckCommError);
}

TEST_F(DeviceCommentsTest, WithoutMonitoringNoCommentsFileIsStarted)
{
    // Has to be set before the first comment, since that is the moment at which the file would be
    // created.
    Device.MonitoringAllowed = false;
    Device.Comments().AddComment("x", Device.Comments().CommentsFileName(), ckUser, At(1));
    EXPECT_FALSE(QFileInfo::exists(Device.Comments().CommentsFileName()));
}
