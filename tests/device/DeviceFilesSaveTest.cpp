// Saving an opened file whose configuration a dialog changed, as the
// operator answers the question.

#include "DeviceFilesSupport.h"
#include "LogTestLayout.h"

#include <QFileInfo>
#include <gtest/gtest.h>

using namespace FilesTest;

namespace {

class DeviceFilesSaveTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(Data.isValid());
        Identify(Device, Data.path());
        Device.OperatorMessage = &Messages;
        Device.SaveQuestion = &Question;
        Device.LogFolder = Data.path() + "/";
        Device.SessionStart = LogLayout::Time(2026, 1, 5, 10, 0, 0);
        // The opened file already carries a suffix, so a copy has to count on from it instead of
        // adding a second one.
        Device.LogFileName = "TRV_1001_2026-01-05_10-00-00_1";
        Device.HeaderKind = 2;
        Device.FileModified = true;
        // One record more than the old log holds. The configuration grows, so the records behind
        // it have to move and cannot be overwritten in place.
        Device.ConfigRecords = LogLayout::ConfigRecord(DeviceConfigReply()) +
                               LogLayout::ConfigRecord(LogLayout::Bytes({0, 110, 1, 9, 9, 9}));
        TQKLogHeader Header;
        Header.StartTime = Device.SessionStart;
        Header.CorrectedStartTime = Device.SessionStart;
        // The log as it is on disk: header, old configuration, one frame and a gap of 5 seconds.
        // The last two must reach the copy unchanged.
        OldLog = Header.Encode() + LogLayout::ConfigRecord(DeviceConfigReply()) +
                 LogLayout::Bytes({2, 2, 0x80, 90, 3, 4, 0, 0, 0, 5});
    }
    QString Path(const QString& Name, const char* Ext = ".qkl") const
    {
        return Data.path() + "/" + Name + Ext;
    }

    QTemporaryDir Data;
    TFilesDevice Device;
    TMessages Messages;
    TSaveAnswer Question;
    QByteArray OldLog;
};

} // namespace

TEST_F(DeviceFilesSaveTest, AnswersDecideWhetherTheCloseGoesOn)
{
    ASSERT_TRUE(LogLayout::WriteAll(Path(Device.LogFileName), OldLog));
    ASSERT_TRUE(LogLayout::WriteAll(Path(Device.LogFileName, ".qkc"), "comments"));
    struct TCase
    {
        TQKSaveAnswer Answer;
        bool Result;
        bool StillModified;
        bool CopyWritten;
    };
    // Save comes last because its copy stays in the folder; in an earlier place it would break the
    // check that the other answers write none.
    const TCase Cases[] = {
        {TQKSaveAnswer::Cancel, false, true, false},
        {TQKSaveAnswer::DontSave, true, false, false},
        {TQKSaveAnswer::Save, true, false, true},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(int(C.Answer));
        // The answers before may have cleared the flag or, after a save, changed the name, so each
        // case starts from the same state.
        Device.FileModified = true;
        Device.LogFileName = "TRV_1001_2026-01-05_10-00-00_1";
        Question.Answer = C.Answer;
        EXPECT_EQ(Device.SaveManipulatedFile(), C.Result);
        EXPECT_EQ(Device.FileModified, C.StillModified);
        // the suffix _1 is the opened file itself: the copy is _2
        const QString Copy = "TRV_1001_2026-01-05_10-00-00_2";
        EXPECT_EQ(QFileInfo::exists(Path(Copy)), C.CopyWritten);
        if (C.CopyWritten) {
            EXPECT_EQ(Device.LogFileName, Copy);
            // The 21 header bytes are kept as they were, and only the configuration between header
            // and data is replaced.
            EXPECT_EQ(LogLayout::ReadAll(Path(Copy)),
                      OldLog.left(21) + Device.ConfigRecords +
                          LogLayout::Bytes({2, 2, 0x80, 90, 3, 4, 0, 0, 0, 5}))
                << "the new configuration, longer than the old one, and every record after it";
            EXPECT_EQ(LogLayout::ReadAll(Path(Copy, ".qkc")), "comments");
        }
    }
    EXPECT_EQ(Question.Asked, 3);
    EXPECT_TRUE(Messages.Texts.empty());
}

TEST_F(DeviceFilesSaveTest, NothingToSaveIsAFailureNotASave)
{
    Question.Answer = TQKSaveAnswer::Save;
    // SetUp writes no file, so the save has nothing to read. The flag stays set, and the change is
    // not taken for saved.
    EXPECT_FALSE(Device.SaveManipulatedFile()) << "no file to copy";
    EXPECT_TRUE(Device.FileModified);
    EXPECT_EQ(Messages.Texts.size(), 1u);

    Device.FileModified = false;
    // Without a change the result is true at once, so a close can go on; the count of questions
    // stays at the one asked above.
    EXPECT_TRUE(Device.SaveManipulatedFile());
    EXPECT_EQ(Question.Asked, 1) << "an unchanged file is not asked about";
}
