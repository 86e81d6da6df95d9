/*
 * Checks how the file memory learns its layout and how the language bit of the status reaches its
 * dialog. The constructor sends one information query, whose reply is kept as a configuration
 * record and read into the file count, file size and block size. Later frames carry the language
 * in bit 6, which is tracked without a dialog but passed on just when it changes while the
 * component is selected in controlling mode.
 */
#include "MemorySimDevice.h"

#include "memories/QKFileMemory139.h"

namespace {

using FileMemory139 = ControllingTypesTest;

TEST_F(FileMemory139, LearnsFilesAndBlockSizeFromTheRecordedInformationReply)
{
    TQK139 M(Device);
    ASSERT_EQ(Device.Sent.size(), 1u);
    EXPECT_EQ(Device.Sent[0].toHex(' '), QByteArray("00 8b 00"));
    // The last six bytes are big-endian words: 0x0028 = 40 files, 0x0320 = 800 and 0x0080 = 128.
    EXPECT_EQ(M.ConfigText.toHex(' '), QByteArray("01 09 00 8b 01 00 28 03 20 00 80"));
    EXPECT_EQ(M.FileCount, 40);
    EXPECT_EQ(M.FileSize, 800);
    EXPECT_EQ(M.BlockSize, 128);
    EXPECT_EQ(M.CompName, QStringLiteral("Memory"));
    EXPECT_FALSE(M.GermanTexts);
    EXPECT_FALSE(M.LastGermanTexts);
    EXPECT_EQ(Device.RecordSize, 0);
}

TEST_F(FileMemory139, AFailedInformationQueryLeavesEverythingZero)
{
    Device.Failing = {CompPayload(139, cmdGetInfo)};
    TQK139 M(Device);
    EXPECT_EQ(M.FileCount, 0);
    EXPECT_EQ(M.FileSize, 0);
    EXPECT_EQ(M.BlockSize, 0);
    EXPECT_TRUE(M.ConfigText.isEmpty());
    // Querying again records the reply once it succeeds, but does not fill in the layout fields.
    EXPECT_FALSE(M.QueryConfiguration());
    Device.Failing.clear();
    EXPECT_TRUE(M.QueryConfiguration());
    EXPECT_EQ(M.ConfigText.size(), 11);
    EXPECT_EQ(M.FileCount, 0); // read once, at creation
}

TEST_F(FileMemory139, TheOpenDialogChangesLanguageOnlyWhenTheBitChanges)
{
    TQK139 M(Device);
    Device.Comps = {&M};
    TFakeMemoryForm* Form = OpenInControllingMode(M);
    ASSERT_NE(Form, nullptr);
    EXPECT_EQ(Form->Languages, std::vector<bool>{false}); // the refresh of a new dialog
    // 0xFF has bit 6 set and 0xBF has it clear, so the other bits do not count. Six frames give
    // three changes.
    for (quint8 S : {0x40, 0x40, 0xFF, 0x00, 0xBF, 0x40})
        M.HandleStatus(Frame(S, {}));
    EXPECT_EQ(Form->Languages, (std::vector<bool>{false, true, false, true}));
    // An empty frame has no status byte and leaves the language as it was.
    M.HandleStatus(QByteArray());
    EXPECT_TRUE(M.GermanTexts);
    Device.Comps.clear();
}

TEST_F(FileMemory139, ADialogOpenedAfterAGermanFrameShowsGermanAtOnce)
{
    TQK139 M(Device);
    Device.Comps = {&M};
    M.HandleStatus(Frame(0x40, {}));
    EXPECT_TRUE(M.GermanTexts);
    EXPECT_TRUE(M.LastGermanTexts);
    TFakeMemoryForm* Form = OpenInControllingMode(M);
    ASSERT_NE(Form, nullptr);
    EXPECT_EQ(Form->Languages, std::vector<bool>{true});
    Device.Comps.clear();
}

TEST_F(FileMemory139, ALanguageChangeOutsideControllingModeReachesNoDialog)
{
    TQK139 M(Device);
    Device.Comps = {&M};
    TFakeMemoryForm* Form = OpenInControllingMode(M);
    ASSERT_NE(Form, nullptr);
    // First controlling mode is off, then the selection; either one alone keeps the change from
    // the dialog.
    Device.Controlling = false;
    M.HandleStatus(Frame(0x40, {}));
    Device.Controlling = true;
    M.Selected = false;
    M.HandleStatus(Frame(0x00, {}));
    EXPECT_EQ(Form->Languages, std::vector<bool>{false});
    EXPECT_FALSE(M.LastGermanTexts);
    Device.Comps.clear();
}

} // namespace
