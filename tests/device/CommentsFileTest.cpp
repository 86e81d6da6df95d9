/*
 * Checks that TQKCommentsFile keeps three things in step: the records in the file, the menu items
 * and the marks in the data list. Adding, editing and deleting go through the object, and the file
 * is then read back by Walk, a separate reader, so a mistake in the layout cannot cancel itself
 * out. Comments are held in time order, whatever order they arrive in or have in the file. Numbers
 * returned by the add methods start at 1, while editing and deleting take an index from 0.
 */
#include "LogTestLayout.h"
#include "core/QKLists.h"
#include "files/QKCommentsFile.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace LogLayout;

namespace {
// TDateTime counts in days, so one second is 1/86400.
constexpr double Second = 1 / 86400.0;

struct TWalked
{
    quint8 Kind;
    QByteArray Time;
    QByteArray Text;
};

// The records of a comments file, walked from the layout.
std::vector<TWalked> Walk(const QByteArray& F)
{
    std::vector<TWalked> r;
    int pos = 0;
    while (pos + 12 <= F.size()) {
        const int length =
            quint8(F[pos]) << 24 | quint8(F[pos + 1]) << 16 | quint8(F[pos + 2]) << 8 | quint8(F[pos + 3]);
        // A length below 12 cannot hold the head, and a zero would keep pos where it is for ever.
        // Like a record running past the end, it ends the walk with the records found so far.
        if (length < 12 || pos + length > F.size())
            break;
        r.push_back({quint8(F[pos + 4]), F.mid(pos + 5, 7), F.mid(pos + 12, length - 12)});
        pos += length;
    }
    return r;
}

class CommentsFileTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(Dir.isValid());
        File = Dir.path() + "/TRV_1_x.qkc";
        C.SetFileName(File);
        C.SetSessionStart(Start);
        C.SetMonitoringAllowed(true);
        C.SetCommentMarks(&Marks);
        C.OnChanged = [this] { ++Changes; };
    }

    QStringList Captions() const
    {
        QStringList r;
        for (int i = 0; i < C.Count(); ++i)
            r << C.Caption(i);
        return r;
    }

    // Starts at 1 because entry 0 of the list is not a comment mark; it is still there when all
    // comments are gone.
    std::vector<double> MarkTimes() const
    {
        std::vector<double> r;
        for (int i = 1; i < Marks.Count(); ++i)
            r.push_back(Marks[i].Value);
        return r;
    }

    QTemporaryDir Dir;
    QString File;
    TQKCommentsFile C;
    TQKMessDataList Marks;
    int Changes = 0;
    const TDateTime Start = Time(2026, 5, 4, 10, 0, 0);
};

TEST_F(CommentsFileTest, HeaderAndCommunicationErrorRecordsFollowTheLayout)
{
    const QByteArray header = "Ship:\t\t\r\nCruise:\t\t\r\n";
    EXPECT_EQ(C.AddHeaderComment(File, header), 1);
    const int number =
        C.AddComment("Communication Error at 2026-05-04 10:01:05", File, ckCommError, Start + 65 * Second);
    EXPECT_EQ(number, 2);
    const QByteArray f = ReadAll(File);
    const auto records = Walk(f);
    ASSERT_EQ(records.size(), 2u);
    // The header text has 20 bytes, so the length is 32 and fits in the last of the four bytes.
    EXPECT_EQ(f.left(4), Bytes({0, 0, 0, 12 + int(header.size())}));
    EXPECT_EQ(records[0].Kind, ckHeader);
    EXPECT_EQ(records[0].Time, Bcd7(2026, 5, 4, 10, 0, 0));
    EXPECT_EQ(records[0].Text, header);
    EXPECT_EQ(records[1].Kind, ckCommError);
    EXPECT_EQ(records[1].Time, Bcd7(2026, 5, 4, 10, 1, 5));
    EXPECT_TRUE(IsValidBcd(records[1].Time));
    // Two heads of 12 bytes, the header text and the 42 characters of the error text.
    EXPECT_EQ(f.size(), 24 + header.size() + 42);

    // The recovery appends its search events to that comment by its index.
    ASSERT_TRUE(C.EditComment(number - 1, "\r\nNo Data at 2026-05-04 10:01:07"));
    const auto edited = Walk(ReadAll(File));
    ASSERT_EQ(edited.size(), 2u);
    EXPECT_EQ(edited[1].Kind, ckCommError);
    EXPECT_EQ(edited[1].Time, records[1].Time);
    EXPECT_EQ(edited[1].Text, records[1].Text + "\r\nNo Data at 2026-05-04 10:01:07");
    EXPECT_EQ(edited[0].Text, header);
}

TEST_F(CommentsFileTest, CommentsOutOfOrderAreInsertedByTime)
{
    EXPECT_EQ(C.AddComment("ten", File, ckUser, Start + 10 * Second), 1);
    EXPECT_EQ(C.AddComment("twenty", File, ckUser, Start + 20 * Second), 2);
    // Before the last one: into the middle of the file, the menu and the marks.
    EXPECT_EQ(C.AddComment("five", File, ckCommError, Start + 5 * Second), 1);
    EXPECT_EQ(C.AddComment("fifteen", File, ckUser, Start + 15 * Second), 3);
    const auto records = Walk(ReadAll(File));
    ASSERT_EQ(records.size(), 4u);
    EXPECT_EQ(records[0].Text, "five");
    EXPECT_EQ(records[1].Text, "ten");
    EXPECT_EQ(records[2].Text, "fifteen");
    EXPECT_EQ(records[3].Text, "twenty");
    EXPECT_EQ(Captions(), (QStringList{"01. 2026-05-04 10:00:05 five", "02. 2026-05-04 10:00:10 ten",
                                       "03. 2026-05-04 10:00:15 fifteen", "04. 2026-05-04 10:00:20 twenty"}));
    // With one sample a second, a comment 15 seconds after the session start belongs to sample 15.
    EXPECT_EQ(C.Items()[2].SampleIndex, 15);
    const std::vector<double> marks = MarkTimes();
    ASSERT_EQ(marks.size(), 4u);
    EXPECT_TRUE(std::is_sorted(marks.begin(), marks.end()));
    EXPECT_EQ(Marks[1].Tag, ckCommError);
    // Inserting in the middle leaves no .qkt file beside the comments file.
    EXPECT_FALSE(QFileInfo::exists(Dir.path() + "/TRV_1_x.qkt"));

    // Loading the file again gives the same menu.
    TQKCommentsFile loaded;
    loaded.SetFileName(File);
    loaded.SetSessionStart(Start);
    loaded.LoadComments();
    ASSERT_EQ(loaded.Count(), 4);
    EXPECT_EQ(loaded.Caption(3), "04. 2026-05-04 10:00:20 twenty");
}

// A file written out of time order (other programs, or edited times) loads in
// time order; equal times keep their file order, in the menu and in the marks.
TEST_F(CommentsFileTest, LoadingAFileOutOfOrderSortsByTimeKeepingEqualTimesInFileOrder)
{
    struct Case
    {
        const char* Name;
        std::vector<std::pair<int, QByteArray>> InFile; // seconds, text
        QByteArrayList Loaded;
    };
    const Case cases[] = {
        {"reversed", {{30, "c"}, {20, "b"}, {10, "a"}}, {"a", "b", "c"}},
        {"equal times",
         {{20, "x1"}, {10, "a"}, {20, "x2"}, {20, "x3"}, {5, "first"}},
         {"first", "a", "x1", "x2", "x3"}},
        {"in order", {{1, "a"}, {2, "b"}}, {"a", "b"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        QByteArray f;
        for (const auto& [Seconds, Text] : c.InFile)
            f += TQKCommentsFile::CommentRecord(ckUser, Start + Seconds * Second, Text);
        ASSERT_TRUE(WriteAll(File, f));
        C.ClearComments();
        C.LoadComments();
        ASSERT_EQ(C.Count(), int(c.Loaded.size()));
        for (int i = 0; i < C.Count(); ++i)
            EXPECT_EQ(C.Items()[size_t(i)].MenuText, QString::fromLatin1(c.Loaded[i])) << i;
        const std::vector<double> marks = MarkTimes();
        ASSERT_EQ(marks.size(), c.Loaded.size());
        // The times are compared exactly: mark and item must hold the same value, not one
        // recomputed from it.
        for (int i = 0; i < C.Count(); ++i)
            EXPECT_EQ(marks[size_t(i)], C.Items()[size_t(i)].CommentTime);
    }
}

// A generous bound against a runaway, not a speed goal: 40,000 comments in
// reverse time order sorted by an insert each took several seconds.
TEST_F(CommentsFileTest, FortyThousandCommentsInReverseOrderLoadWithoutARunaway)
{
    constexpr int N = 40000;
    QByteArray f;
    for (int i = N; i >= 1; --i)
        f += TQKCommentsFile::CommentRecord(ckUser, Start + i * Second, "c" + QByteArray::number(i));
    ASSERT_TRUE(WriteAll(File, f));
    QElapsedTimer clock;
    // Started after the file is written, so only the loading is timed.
    clock.start();
    C.LoadComments();
    EXPECT_LT(clock.elapsed(), 20000);
    ASSERT_EQ(C.Count(), N);
    EXPECT_EQ(C.Items().front().MenuText, "c1");
    EXPECT_EQ(C.Items().back().MenuText, "c" + QString::number(N));
    const std::vector<double> marks = MarkTimes();
    EXPECT_TRUE(std::is_sorted(marks.begin(), marks.end()));
}

TEST_F(CommentsFileTest, EditThroughTheEditorKeepsNumberAndTime)
{
    C.AddComment("first", File, ckUser, Start + 1 * Second);
    C.AddComment("second", File, ckUser, Start + 2 * Second);
    QByteArray shown;
    // An empty text passed to EditComment brings up the editor, which receives the stored text and
    // changes it in place. Its return value stands for OK or Cancel.
    C.Editor = [&](QByteArray& Text) {
        shown = Text;
        Text = "second, longer now";
        return true;
    };
    ASSERT_TRUE(C.EditComment(1, {}));
    EXPECT_EQ(shown, "second");
    // The menu text is cut after 17 characters, here after "longer no".
    EXPECT_EQ(C.Caption(1), "02. 2026-05-04 10:00:02 second, longer no...");
    EXPECT_EQ(Walk(ReadAll(File))[1].Text, "second, longer now");

    // Cancel, or OK without a change, leaves the file alone.
    const QByteArray before = ReadAll(File);
    C.Editor = [](QByteArray&) { return false; };
    EXPECT_FALSE(C.EditComment(0, {}));
    C.Editor = [](QByteArray&) { return true; };
    EXPECT_FALSE(C.EditComment(0, {}));
    // Index 5 is past the two comments, so the edit is refused although a text is given.
    EXPECT_FALSE(C.EditComment(5, "x"));
    EXPECT_EQ(ReadAll(File), before);
}

TEST_F(CommentsFileTest, DeleteRemovesRecordMarkAndItemAndTheLastOneTheFile)
{
    C.AddComment("a", File, ckUser, Start + 1 * Second);
    C.AddComment("b", File, ckHeader, Start + 2 * Second);
    C.AddComment("c", File, ckUser, Start + 3 * Second);
    bool answer = false;
    // The answer is captured by reference, so the same callback first refuses the deletion and
    // then allows it.
    C.ConfirmDelete = [&] { return answer; };
    EXPECT_FALSE(C.DeleteComment(1));
    EXPECT_EQ(C.Count(), 3);
    answer = true;
    ASSERT_TRUE(C.DeleteComment(1));
    // The items behind the deleted one move up, so "c" changes from number 03 to 02.
    EXPECT_EQ(Captions(), (QStringList{"01. 2026-05-04 10:00:01 a", "02. 2026-05-04 10:00:03 c"}));
    EXPECT_EQ(MarkTimes(), (std::vector<double>{Start + 1 * Second, Start + 3 * Second}));
    auto records = Walk(ReadAll(File));
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[1].Text, "c");
    ASSERT_TRUE(C.DeleteComment(1));
    ASSERT_TRUE(C.DeleteComment(0));
    // Deleting the last comment removes the file itself instead of leaving an empty one.
    EXPECT_FALSE(QFileInfo::exists(File));
    EXPECT_EQ(Marks.Count(), 1);
    // Without a file, editing and deleting do nothing.
    EXPECT_FALSE(C.EditComment(0, "x"));
    EXPECT_FALSE(TQKCommentsFile::DeleteCommentRecord(0, File));
}

TEST_F(CommentsFileTest, NewCommentsWithinOneSecondGetTheNextFreeSecond)
{
    C.Editor = [](QByteArray& Text) {
        Text += "typed";
        return true;
    };
    EXPECT_EQ(C.NewComment(0, 10, false, "Comment:"), 0); // no sample under the cursor
    EXPECT_EQ(C.NewComment(11, 10, false, "Comment:"), 0);
    // Connected, the comment goes to sample 10 whatever the cursor says. The second call finds
    // 10:00:10 taken and moves to 10:00:11. The third is not connected, takes cursor sample 4 and
    // so sorts in front as number 1.
    EXPECT_EQ(C.NewComment(4, 10, true, "Comment:"), 1); // connected: the newest sample
    EXPECT_EQ(C.NewComment(4, 10, true, "Comment:"), 2);
    EXPECT_EQ(C.NewComment(4, 10, false, "Comment:"), 1); // the cursor sample
    EXPECT_EQ(Captions(),
              (QStringList{"01. 2026-05-04 10:00:04 Comment:typed", "02. 2026-05-04 10:00:10 Comment:typed",
                           "03. 2026-05-04 10:00:11 Comment:typed"}));
    const auto records = Walk(ReadAll(File));
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[2].Time, Bcd7(2026, 5, 4, 10, 0, 11));
    EXPECT_EQ(records[0].Kind, ckUser);
}

TEST_F(CommentsFileTest, MissingFileIsCreatedOnlyForTheFirstCommentOfAMonitoringSession)
{
    const QByteArray rec = TQKCommentsFile::CommentRecord(ckUser, Start, "x");
    // Neither condition is enough alone: index 1 is refused although creating is allowed, and
    // index 0 because it is not.
    EXPECT_FALSE(TQKCommentsFile::InsertCommentRecord(1, rec, File, true));
    EXPECT_FALSE(TQKCommentsFile::InsertCommentRecord(0, rec, File, false));
    EXPECT_FALSE(QFileInfo::exists(File));
    EXPECT_TRUE(TQKCommentsFile::WriteHeaderComment(File, Start, "Ship:", true));
    EXPECT_EQ(Walk(ReadAll(File)).size(), 1u);
    EXPECT_EQ(C.Count(), 0); // no menu item for an offline log's header
}

TEST_F(CommentsFileTest, EightBitTextsStayByteForByte)
{
    // Values from 0x80 up that do not form valid UTF-8; decoding and encoding them again would
    // change the bytes.
    const QByteArray text = Bytes({'T', 0xE4, 0xF6, 0xFC, 0xDF, 0xB0, 0x80, 0xFF});
    C.AddComment(text, File, ckUser, Start);
    ASSERT_TRUE(C.EditComment(0, Bytes({0xE9})));
    EXPECT_EQ(Walk(ReadAll(File))[0].Text, text + Bytes({0xE9}));
    // Eight bytes and the appended one give nine characters, so each byte becomes one character of
    // the menu text.
    EXPECT_EQ(C.Items()[0].MenuText.size(), 9);
}

TEST(CommentsMenuText, CharactersAndEllipsis)
{
    struct Case
    {
        QByteArray Text;
        QString Menu;
    };
    // Control characters are dropped before the length is measured: the last text has 19 bytes but
    // 17 visible characters, so it gets no ellipsis. One character more is cut to 17 and the dots.
    // The text with a zero byte needs its length of 10 spelled out, or it would end after "ab".
    const Case cases[] = {
        {"12345678901234567", "12345678901234567"},
        {"123456789012345678", "12345678901234567..."},
        {"\t\t\r\n\r\n", ""},
        {QByteArray("ab\0c\td\re\nf", 10), "abcdef"},
        {"Ship:\t\t\r\nCruise:\t\t\r\nStation:", "Ship:Cruise:Stati..."},
        {"1234567890123456\t\t7", "12345678901234567"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TQKCommentsFile::CommentMenuText(c.Text), c.Menu) << c.Text.toStdString();
}

TEST(CommentsRecords, DamagedRecordsEndTheWalkKeepingTheFirst)
{
    const QByteArray good = TQKCommentsFile::CommentRecord(ckUser, 46000, "ok");
    struct Case
    {
        QByteArray Tail;
    };
    // Each tail follows one good record. The second claims 40 bytes where 13 are left, the third
    // has the largest value four bytes can hold, and the last is too short even for a length.
    const Case cases[] = {
        {Bytes({0, 0, 0, 11, 1, 0, 0, 0, 1, 1, 0, 20})},      // shorter than its head
        {Bytes({0, 0, 0, 40, 1, 0, 0, 0, 1, 1, 0, 20, 'x'})}, // past the end
        {Bytes({0xFF, 0xFF, 0xFF, 0xFF, 1, 0, 0, 0, 1, 1, 0, 20})},
        {Bytes({0, 0, 0})},
    };
    for (const Case& c : cases) {
        bool complete = true;
        const auto records = TQKCommentsFile::ReadRecords(good + c.Tail, &complete);
        EXPECT_FALSE(complete);
        ASSERT_EQ(records.size(), 1u);
        EXPECT_EQ(records[0].Text, "ok");
    }
}

TEST_F(CommentsFileTest, TemplateTextEndsEveryLineWithCRLF)
{
    // The last line lacks its line end and gets one; the line before already has it and must not
    // get a second.
    ASSERT_TRUE(WriteAll(Dir.path() + "/Header.txt", "Ship:\t\t\r\nCast:\t\t"));
    EXPECT_EQ(TQKCommentsFile::TemplateText(Dir.path() + "/Header.txt"), "Ship:\t\t\r\nCast:\t\t\r\n");
    ASSERT_TRUE(WriteAll(Dir.path() + "/Comments.txt", "Comment:"));
    EXPECT_EQ(TQKCommentsFile::TemplateText(Dir.path() + "/Comments.txt"), "Comment:\r\n");
    EXPECT_TRUE(TQKCommentsFile::TemplateText(Dir.path() + "/none.txt").isEmpty());
}

TEST_F(CommentsFileTest, ClearEmptiesMenuAndMarksButNotTheFile)
{
    C.AddComment("a", File, ckUser, Start);
    C.ClearComments();
    EXPECT_EQ(C.Count(), 0);
    // The one entry left is the list's first, which is not a comment mark.
    EXPECT_EQ(Marks.Count(), 1);
    EXPECT_EQ(Walk(ReadAll(File)).size(), 1u);
    // The file was not touched, so loading brings the comment back.
    C.LoadComments();
    EXPECT_EQ(C.Count(), 1);
}
} // namespace
