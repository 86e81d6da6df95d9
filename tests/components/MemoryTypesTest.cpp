/*
 * Runs the memory components against the simulated instrument. Creating a memory sends its
 * information query at once, so a test has to prepare failing or forced replies before it creates
 * the component. Recording memories then follow the status byte of each frame: bit 0x10 is the
 * recording state, which the linked button shows, and bit 0x20 reports that the memory has
 * changed. Dialogs are told of this only in controlling mode and while their memory is selected.
 */
#include "MemorySimDevice.h"

#include "memories/QKDataMemories.h"
#include "memories/QKRecordingButtons.h"

#include <functional>

namespace {

struct TMemoryCase
{
    quint16 Type;
    std::function<TQKDataMemory*(TQKDeviceContext&)> Create;
    quint32 Size; // what the simulated instrument reports
};

// Gives the case table a plain function to store, since the address of a constructor cannot be
// taken. The caller owns the returned object.
template <class T> TQKDataMemory* New(TQKDeviceContext& D)
{
    return new T(D);
}

const TMemoryCase MemoryCases[] = {
    {118, New<TQK118>, 1048576},  {132, New<TQK132>, 1048576}, {133, New<TQK133>, 1048576},
    {145, New<TQK145>, 16777216}, {146, New<TQK146>, 1048576},
};

using MemoryTypes = ControllingTypesTest;

TEST_F(MemoryTypes, LearnSizeAndBlockSizeFromTheRecordedInformationReply)
{
    for (const TMemoryCase& Case : MemoryCases) {
        Device.Sent.clear();
        std::unique_ptr<TQKDataMemory> M(Case.Create(Device));
        const QByteArray Reply = CompPayload(Case.Type, rcInfo, LongToBE(qint32(Case.Size)) + WordToBE(128));
        ASSERT_EQ(Device.Sent.size(), 1u);
        EXPECT_EQ(Device.Sent[0], CompPayload(Case.Type, cmdGetInfo));
        EXPECT_EQ(M->ConfigText.toHex(' '), Record(Reply).toHex(' ')) << Case.Type;
        // The reply has 3 bytes of type and code, 4 of size and 2 of block size. With the leading
        // 01 and the length byte the record comes to 11 bytes.
        EXPECT_EQ(M->ConfigText.size(), 11);
        EXPECT_EQ(M->MemorySize, Case.Size);
        EXPECT_EQ(M->BlockSize, 128);
        EXPECT_EQ(M->CompName, QStringLiteral("Memory"));
        EXPECT_TRUE(M->CompUnit.isEmpty());
        EXPECT_EQ(M->CurrentDraw, 0.0);
        EXPECT_FALSE(M->HasData);
    }
    EXPECT_EQ(Device.RecordSize, 0);
}

TEST_F(MemoryTypes, AFailedInformationQueryLeavesTheSizesZeroAndNoRecord)
{
    for (const TMemoryCase& Case : MemoryCases) {
        // The failure is set before the memory is created, because the constructor already asks.
        Device.Failing = {CompPayload(Case.Type, cmdGetInfo)};
        std::unique_ptr<TQKDataMemory> M(Case.Create(Device));
        EXPECT_EQ(M->MemorySize, 0u) << Case.Type;
        EXPECT_EQ(M->BlockSize, 0);
        EXPECT_TRUE(M->ConfigText.isEmpty());
        EXPECT_FALSE(M->QueryConfiguration());
    }
}

TEST_F(MemoryTypes, AShortInformationReplyReadsNothingPastItsEnd)
{
    // The reply ends after the size. The size is still taken, while the absent block size reads as
    // 0.
    Device.Forced[CompPayload(145, cmdGetInfo)] = CompPayload(145, rcInfo, LongToBE(4096));
    TQK145 M(Device);
    EXPECT_EQ(M.MemorySize, 4096u);
    EXPECT_EQ(M.BlockSize, 0);
}

TEST_F(MemoryTypes, SizesAboveTwoGigabytesStayUnsigned)
{
    Device.Core.Memory.Data(118).Size = 0x7FFFFFFF; // the simulator's largest
    // A size of 0xF0000000 would be negative as a signed 32-bit number, and the simulator cannot
    // hold it, so the reply is forced with literal bytes.
    Device.Forced[CompPayload(118, cmdGetInfo)] =
        CompPayload(118, rcInfo, QByteArray::fromHex("F0000000") + WordToBE(256));
    TQK118 M(Device);
    EXPECT_EQ(M.MemorySize, 0xF0000000u);
    EXPECT_EQ(M.BlockSize, 256);
}

TEST_F(MemoryTypes, QueryingAgainRecordsTheNewReplyButKeepsTheSizes)
{
    TQK146 M(Device);
    const QByteArray First = M.ConfigText;
    // An unchanged reply returns false. Further down a failed query returns true although the
    // record stays as it was, so true does not prove that a new record has just arrived.
    EXPECT_FALSE(M.RequeryConfiguration());
    Device.Core.Memory.Data(146).Size = 2048;
    Device.Sent.clear();
    EXPECT_TRUE(M.RequeryConfiguration());
    EXPECT_EQ(Device.Sent, std::vector<QByteArray>{CompPayload(146, cmdGetInfo)});
    EXPECT_EQ(M.ConfigText, Record(CompPayload(146, rcInfo, LongToBE(2048) + WordToBE(128))));
    // Only the record follows the new reply; the size remains the one learned at creation.
    EXPECT_EQ(M.MemorySize, 1048576u);
    // A failed query keeps the records known good.
    Device.Failing = {CompPayload(146, cmdGetInfo)};
    const QByteArray Second = M.ConfigText;
    EXPECT_TRUE(M.RequeryConfiguration());
    EXPECT_EQ(M.ConfigText, Second);
    EXPECT_NE(First, Second);
}

// --- recording memories ---

struct TRecordingCase
{
    quint16 Type;
    quint16 ButtonType;
    std::function<TQKRecordingMemory*(TQKDeviceContext&)> Create;
    std::function<TQKDevComp*(TQKDeviceContext&)> CreateButton;
};

template <class T> TQKRecordingMemory* NewRec(TQKDeviceContext& D)
{
    return new T(D);
}
template <class T> TQKDevComp* NewButton(TQKDeviceContext& D)
{
    return new T(D);
}

// The dialog suite below picks entries 0 and 2 by index, so changing the order here changes which
// memories it covers.
const TRecordingCase RecordingCases[] = {
    {132, 32783, NewRec<TQK132>, NewButton<TQK32783>},
    {133, 32784, NewRec<TQK133>, NewButton<TQK32784>},
    {146, 32791, NewRec<TQK146>, NewButton<TQK32791>},
};

// A recording memory with its button linked as the assembly links them.
class RecordingMemories : public ControllingTypesTest, public ::testing::WithParamInterface<TRecordingCase>
{
  protected:
    std::unique_ptr<TQKRecordingMemory> Memory;
    std::unique_ptr<TQKDevComp> Button;

    void SetUp() override
    {
        // The base loads the simulated instrument first, because the memory queries it as soon as
        // it is created.
        ControllingTypesTest::SetUp();
        Memory.reset(GetParam().Create(Device));
        Button.reset(GetParam().CreateButton(Device));
        Device.Comps = {Memory.get(), Button.get()};
        // The link is set from both sides: the memory needs the button to repaint it, and the
        // button needs the memory to switch recording.
        ASSERT_TRUE(Memory->SetLink(TCompLink::RecordingButton, Button.get()));
        ASSERT_TRUE(LinkedComponent(Button.get())->SetLink(TCompLink::Target, Memory.get()));
    }
    // The device belongs to the base class and outlives the memory and button, so its list of
    // plain pointers is emptied before they are destroyed.
    void TearDown() override { Device.Comps.clear(); }

    // Feeds frames with the status bytes; returns the repaints they caused.
    int FeedStatus(std::initializer_list<quint8> Statuses)
    {
        const int Before = Device.Rows.Repaints;
        for (quint8 S : Statuses)
            Memory->HandleStatus(Frame(S, {}));
        return Device.Rows.Repaints - Before;
    }
    TQKRecordingButton& RecButton() { return dynamic_cast<TQKRecordingButton&>(*Button); }
};

TEST_P(RecordingMemories, StartActiveAndRepaintTheButtonOnlyWhenTheBitChanges)
{
    EXPECT_TRUE(Memory->RecordingActive());
    EXPECT_TRUE(RecButton().RecordingActive());
    EXPECT_EQ(FeedStatus({0x10, 0x10}), 0);
    EXPECT_EQ(FeedStatus({0x00}), 1);
    EXPECT_FALSE(Memory->RecordingActive());
    EXPECT_FALSE(RecButton().RecordingActive());
    EXPECT_EQ(FeedStatus({0x00, 0xEF}), 0); // every bit but recording
    EXPECT_EQ(FeedStatus({0x10}), 1);
    EXPECT_TRUE(Memory->RecordingActive());
    // Two changes of the bit in one call give two repaints, one for each frame and not one for the
    // final state.
    EXPECT_EQ(FeedStatus({0x00, 0x10}), 2);
}

TEST_P(RecordingMemories, AFrameWithoutStatusChangesNothing)
{
    const int Before = Device.Rows.Repaints;
    // An empty frame has no status byte. Taking it as 0 would look like recording switched off.
    Memory->HandleStatus(QByteArray());
    EXPECT_TRUE(Memory->RecordingActive());
    EXPECT_EQ(Device.Rows.Repaints, Before);
}

TEST_P(RecordingMemories, TheLinkTakesOnlyThisMemorysButton)
{
    // Picks a button of another type: 32784 for memory 132, and 32783 for 133 and 146.
    const quint16 Other = GetParam().ButtonType == 32783 ? 32784 : 32783;
    TQK32783 B1(Device);
    TQK32784 B2(Device);
    TQKDevComp* Wrong = Other == 32783 ? static_cast<TQKDevComp*>(&B1) : &B2;
    // A refused link leaves the existing one in place, while a null pointer is accepted and
    // removes it. Without a button the memory still follows the recording bit.
    EXPECT_FALSE(Memory->SetLink(TCompLink::RecordingButton, Wrong));
    EXPECT_EQ(Memory->GetLink(TCompLink::RecordingButton), Button.get());
    EXPECT_FALSE(Memory->SetLink(TCompLink::Target, Button.get()));
    EXPECT_EQ(Memory->GetLink(TCompLink::Target), nullptr);
    EXPECT_TRUE(Memory->SetLink(TCompLink::RecordingButton, nullptr));
    EXPECT_EQ(FeedStatus({0x00}), 0); // no button to repaint
    EXPECT_FALSE(Memory->RecordingActive());
}

TEST_P(RecordingMemories, TheButtonSwitchesRecordingThroughTheMemory)
{
    // Switching off asks first; the simulated instrument acknowledges.
    Device.ConfirmAnswer = true;
    RecButton().Press();
    EXPECT_EQ(Device.Sent.back(), CompPayload(GetParam().Type, cmdRecordingOff));
    EXPECT_FALSE(Memory->RecordingActive());
    RecButton().Press();
    EXPECT_EQ(Device.Sent.back(), CompPayload(GetParam().Type, cmdRecordingOn));
    EXPECT_TRUE(Memory->RecordingActive());
    // A failed command leaves the state as it was.
    Device.Failing = {CompPayload(GetParam().Type, cmdRecordingOff)};
    // Recording is on again, so this press sends the off command, which times out. The state
    // changes only after an acknowledged command.
    RecButton().Press();
    EXPECT_TRUE(Memory->RecordingActive());
}

TEST_P(RecordingMemories, TheDialogHearsNothingOutsideControllingModeOrWhenNotSelected)
{
    TFakeMemoryForm* Form = OpenInControllingMode(*Memory);
    ASSERT_NE(Form, nullptr);
    const int AtOpen = Form->RecordingChanges;
    EXPECT_EQ(AtOpen, 1); // the refresh of a new dialog
    Device.Controlling = false;
    // The three bytes change the recording bit and also set the memory bit, so either kind of call
    // would show if the mode or the selection were ignored.
    FeedStatus({0x00, 0x30, 0x10});
    Device.Controlling = true;
    Device.SelectComponent(Button.get());
    FeedStatus({0x00, 0x30, 0x10});
    EXPECT_EQ(Form->RecordingChanges, AtOpen);
    EXPECT_EQ(Form->BytesUsedReads, 0);
}

INSTANTIATE_TEST_SUITE_P(Types, RecordingMemories, ::testing::ValuesIn(RecordingCases),
                         [](const auto& I) { return std::to_string(I.param.Type); });

// A suite of its own, because a parameterised test runs for every value its suite is instantiated
// with, and memory 133 has to be left out here.
class RecordingMemoryDialog : public RecordingMemories
{
};

TEST_P(RecordingMemoryDialog, OfTheFollowingMemoriesIsToldOnEveryFrame)
{
    TFakeMemoryForm* Form = OpenInControllingMode(*Memory);
    ASSERT_NE(Form, nullptr);
    Form->RecordingChanges = 0;
    // Four frames with a single change of the recording bit still give four calls, and bit 0x20
    // makes these types read nothing.
    FeedStatus({0x10, 0x10, 0x00, 0x20});
    EXPECT_EQ(Form->RecordingChanges, 4);
    EXPECT_EQ(Form->BytesUsedReads, 0);
}

INSTANTIATE_TEST_SUITE_P(Types, RecordingMemoryDialog,
                         ::testing::Values(RecordingCases[0], RecordingCases[2]),
                         [](const auto& I) { return std::to_string(I.param.Type); });

using Memory133 = ControllingTypesTest;

TEST_F(Memory133, TellsItsDialogOnlyOfChangesAndRereadsTheBytesUsedOnceEachTimeTheMemoryChanges)
{
    TQK133 M(Device);
    TQK32784 B(Device);
    Device.Comps = {&M, &B};
    M.SetLink(TCompLink::RecordingButton, &B);
    TFakeMemoryForm* Form = OpenInControllingMode(M);
    ASSERT_NE(Form, nullptr);
    // Opening the dialog already counted one refresh, which is removed before the frames are fed.
    Form->RecordingChanges = 0;
    const int Repaints = Device.Rows.Repaints;
    for (quint8 S : {0x30, 0x30, 0x30})
        M.HandleStatus(Frame(S, {}));
    EXPECT_TRUE(M.MemoryChanged);
    EXPECT_EQ(Form->BytesUsedReads, 1) << "once while the bit stays set";
    EXPECT_EQ(Form->RecordingChanges, 0);
    M.HandleStatus(Frame(0x20, {}));
    EXPECT_EQ(Form->RecordingChanges, 1);
    EXPECT_EQ(Form->BytesUsedReads, 1);
    EXPECT_EQ(Device.Rows.Repaints - Repaints, 1);
    // Clearing bit 0x20 reads nothing but arms the next read. The bytes used are read again only
    // when the bit goes from 0 to 1, which the last frame does.
    M.HandleStatus(Frame(0x00, {}));
    EXPECT_FALSE(M.MemoryChanged);
    EXPECT_EQ(Form->BytesUsedReads, 1);
    EXPECT_EQ(Form->RecordingChanges, 1);
    M.HandleStatus(Frame(0x20, {}));
    EXPECT_EQ(Form->BytesUsedReads, 2) << "the memory changed again";
    // The memory and button are local and end before the device, which must not keep pointers to
    // them.
    Device.Comps.clear();
}

} // namespace
