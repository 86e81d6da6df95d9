/*
 * Checks how schedule records are kept in a text file, from loading through editing to saving. A
 * record is an empty line, a name and then as many value lines as the constructor was told, so a
 * file made for another number of values can be recognised and refused. Loading looks at this
 * layout alone; whether the values are numbers is decided later, record by record, when they are
 * asked for. The tests use a temporary folder, and either write a file by hand and load it or
 * append records and compare the serialised bytes.
 */
#include "schedules/QKScheduleFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The last line gets its break as well, so a comparison with Serialise also demands one after the
// final value.
QByteArray Crlf(std::initializer_list<const char*> Lines)
{
    QByteArray R;
    for (const char* L : Lines)
        R += QByteArray(L) + "\r\n";
    return R;
}

class ScheduleFileTest : public ::testing::Test
{
  protected:
    // Replaces what an earlier call left, as there is one path for all cases, and returns that
    // path for use in Load.
    QString Write(const QByteArray& Text)
    {
        QFile F(Name);
        EXPECT_TRUE(F.open(QIODevice::WriteOnly));
        F.write(Text);
        return Name;
    }
    QByteArray Read() const
    {
        QFile F(Name);
        return F.open(QIODevice::ReadOnly) ? F.readAll() : QByteArray();
    }

    // Must stay ahead of Name, which is initialised from its path; members are built in the order
    // of declaration.
    QTemporaryDir Dir;
    QString Name = Dir.path() + "/QKD_123_Schedules.qka";
};

struct TAcceptCase
{
    const char* Name;
    QByteArray Text;
    TQKScheduleFile::TLoadResult Result;
    int Count;
};

TEST_F(ScheduleFileTest, AcceptsOnlyFilesOfItsRecordLength)
{
    const TAcceptCase Cases[] = {
        {"two records", Crlf({"", "deep", "1500", "20", "", "flat", "80", "10"}), TQKScheduleFile::lrLoaded,
         2},
        {"lines after the last record", Crlf({"", "deep", "1500", "20", "", "half"}),
         TQKScheduleFile::lrLoaded, 1},
        {"LF only, no final break", "\ndeep\n1500\n20", TQKScheduleFile::lrLoaded, 1},
        {"too short", Crlf({"", "deep"}), TQKScheduleFile::lrNotAccepted, 0},
        {"first line not empty", Crlf({"deep", "1500", "20", "5"}), TQKScheduleFile::lrNotAccepted, 0},
        {"another family's", Crlf({"", "deep", "1500", "60", "20", "", "b", "1", "2", "3"}),
         TQKScheduleFile::lrOtherLength, 0},
    };
    // With two values a record takes four lines: eight lines give two records, and six give one
    // with the rest dropped. In the other family's file the fifth line is "20" where the next
    // record's empty line should be.
    for (const TAcceptCase& C : Cases) {
        TQKScheduleFile F(2);
        EXPECT_EQ(F.Load(Write(C.Text)), C.Result) << C.Name;
        EXPECT_EQ(F.Count(), C.Count) << C.Name;
    }
    TQKScheduleFile F(2);
    EXPECT_EQ(F.Load(Dir.path() + "/none.qka"), TQKScheduleFile::lrMissing);
}

TEST_F(ScheduleFileTest, EditsAndSerialisesRecords)
{
    TQKScheduleFile F(3);
    // Append makes the name from the first and last value, here 1500 and 1E-5. Equal records get
    // equal names, so a record is addressed by index and not by name.
    F.Append({1500, 12.5, 1e-5});
    F.Append({1500, 12.5, 1e-5});
    F.Append({80, 40, 20});
    ASSERT_EQ(F.Count(), 3);
    EXPECT_EQ(F.Name(0), "1500-1E-5");
    EXPECT_EQ(F.Name(1), F.Name(0));
    EXPECT_TRUE(F.Serialise().startsWith(Crlf({"", "1500-1E-5", "1500", "12.5", "1E-5", ""})));

    F.Rename(2, "shallow");
    F.Swap(2, 0);
    EXPECT_EQ(F.Name(0), "shallow");
    EXPECT_EQ(F.Name(2), "1500-1E-5");
    EXPECT_EQ(*F.Values(0), (std::vector<double>{80, 40, 20}));
    // After the swap the order is shallow and the two equal records; one of these goes. Indexes 7
    // and 5 are out of range and must change nothing.
    F.Delete(1);
    F.Delete(7);
    F.Swap(0, 5);
    ASSERT_EQ(F.Count(), 2);
    EXPECT_EQ(F.Serialise(),
              Crlf({"", "shallow", "80", "40", "20", "", "1500-1E-5", "1500", "12.5", "1E-5"}));

    ASSERT_TRUE(F.Save(Name));
    TQKScheduleFile G(3);
    ASSERT_EQ(G.Load(Name), TQKScheduleFile::lrLoaded);
    EXPECT_EQ(G.Serialise(), F.Serialise());
    EXPECT_EQ(*G.Values(1), (std::vector<double>{1500, 12.5, 1e-5}));
}

TEST_F(ScheduleFileTest, ARecordWithAValueThatIsNoNumberIsRefused)
{
    // The second record has a letter O in "5O". The third is refused although "nan" is text that
    // Qt's number conversion accepts. Index 3 is past the end and gives no values either.
    TQKScheduleFile F(2);
    ASSERT_EQ(F.Load(Write(Crlf({"", "good", "100", "50", "", "bad", "100", "5O", "", "nan", "nan", "1"}))),
              TQKScheduleFile::lrLoaded);
    EXPECT_TRUE(F.Values(0).has_value());
    EXPECT_FALSE(F.Values(1).has_value());
    EXPECT_FALSE(F.Values(2).has_value());
    EXPECT_FALSE(F.Values(3).has_value());
}

TEST_F(ScheduleFileTest, SavingCreatesTheFolderAndReportsAFailure)
{
    TQKScheduleFile F(1);
    F.Append({5});
    const QString Nested = Dir.path() + "/QKD_123/Online/QKD_123_Schedules.qka";
    EXPECT_TRUE(F.Save(Nested));
    EXPECT_TRUE(QFile::exists(Nested));

    // A folder that cannot be made: a plain file stands in its place.
    Write("x");
    // A folder cannot be made below a plain file, so Save returns false, and the file in the way
    // keeps its content.
    EXPECT_FALSE(F.Save(Name + "/sub/QKD_123_Schedules.qka"));
    EXPECT_EQ(Read(), "x");
}

TEST(ScheduleFileNameTest, OneFilePerInstrument)
{
    EXPECT_EQ(ScheduleFileName("/d/QKD_123/Online/", "QKD", 123, ScheduleSuffix),
              "/d/QKD_123/Online/QKD_123_Schedules.qka");
}

} // namespace
