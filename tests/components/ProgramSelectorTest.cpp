// Program selector 148 and pressure programming 166: the member list and its
// record, attaching the members, which member the instrument names active,
// selecting by a click, and the program of 166 with the trip counter.
#include "SamplerFakes.h"

#include "programs/QKPressureProgram166.h"
#include "programs/QKProgramButtons.h"
#include "programs/QKProgramComponents.h"
#include "programs/QKProgramSelector148.h"
#include "programs/QKSamplerSupport.h"
#include "samplers/QKTovrPrograms.h"

namespace {

// The conversion to char keeps the low eight bits, so the result is one byte long whatever V is;
// the mask 0x04 becomes the single byte 04.
QByteArray B(int V)
{
    return QByteArray(1, char(V));
}

// The order of the words fixes the member positions: 149 at 0, 150 at 1 and 119 at 2. State masks
// in the tests count on this, so 0x04 (bit 2) means the real time component.
QByteArray SelectorInfo()
{
    return CompPayload(148, rcInfo, WordToBE(149) + WordToBE(150) + WordToBE(119));
}

QByteArray StateReply(quint8 Mask)
{
    return CompPayload(148, rcState, B(Mask));
}

class ProgramSelector : public SamplerTest
{
  protected:
    // The answer has to be scripted before the selector is made, because its constructor already
    // asks for the member list. Members are then attached at the positions that list gives them.
    // Clearing Sent at the end lets a test compare the whole list with just the commands it caused
    // itself.
    void Build()
    {
        Device.Answer(InfoQuery(148), SelectorInfo());
        Selector = Make<TQK148>();
        Interval1 = Make<TQK149>();
        Interval2 = Make<TQK150>();
        RealTime = Make<TQK119>();
        for (int P = 0; P < 3; ++P)
            Selector->AttachMember((P == 0   ? static_cast<TQKDevComp*>(Interval1.get())
                                    : P == 1 ? static_cast<TQKDevComp*>(Interval2.get())
                                             : RealTime.get()),
                                   P);
        Device.Sent.clear();
    }
    void Click(TQKDevCompControllingGroup& M) { M.NameButtonClick(); }
    std::unique_ptr<TQK148> Selector;
    std::unique_ptr<TQK149> Interval1;
    std::unique_ptr<TQK150> Interval2;
    std::unique_ptr<TQK119> RealTime;
};

} // namespace

TEST_F(ProgramSelector, MemberListIsTheRecordedInformationReply)
{
    // The simulator replaces the script here and also sets the device type and the connection, so
    // it must be in place before the selector is created and sends its query.
    UseSimulator(TSimFileBuilder(15).Comp(148, WordToBE(159) + WordToBE(160) + WordToBE(161)));
    auto S = Make<TQK148>();
    const QByteArray Reply = CompPayload(148, rcInfo, WordToBE(159) + WordToBE(160) + WordToBE(161));
    EXPECT_EQ(S->ConfigText, Record(Reply));
    EXPECT_EQ(S->MemberCount, 3);
    EXPECT_EQ(S->MemberTypes(), (QList<quint16>{159, 160, 161}));
    // The reply only sizes the list: three positions exist, each null until AttachMember fills it.
    EXPECT_EQ(S->Members, (std::vector<TQKDevComp*>(3, nullptr)));
    EXPECT_FALSE(S->IsRow);
    EXPECT_FALSE(S->RequeryConfiguration());
}

TEST_F(ProgramSelector, FailedQueryLeavesNoMembers)
{
    // No answer is scripted, so the information query made during creation fails.
    auto S = Make<TQK148>();
    EXPECT_TRUE(S->ConfigText.isEmpty());
    EXPECT_TRUE(S->MemberTypes().isEmpty());
    auto M = Make<TQK149>();
    S->AttachMember(M.get(), 0); // no such position: nothing attached
    EXPECT_EQ(M->Selector, nullptr);
    // These four calls carry no expectation of their own; they have to return normally although
    // there is no member to check, enable or toggle.
    S->QueryActiveProgram();
    S->MemberClicked(*M);
    S->SetSelectionAllowed(false);
    S->ToggleActiveProgram();
}

TEST_F(ProgramSelector, LastComponentOfATypeBecomesTheMember)
{
    Build();
    // A second component of type 150 takes over position 1. The first one drops out of Members but
    // keeps its pointer to the selector, so both still count as rows of the group.
    TQK150 Second(Device);
    Selector->AttachMember(&Second, 1);
    EXPECT_EQ(Selector->Members[1], &Second);
    // Both rows belong to the group and show their check box.
    EXPECT_EQ(Interval2->Selector, Selector.get());
    EXPECT_EQ(Second.Selector, Selector.get());
    EXPECT_TRUE(Second.IsRow && Second.RowVisible);
}

TEST_F(ProgramSelector, ActiveProgramByteNamesTheMember)
{
    // The lowest set bit decides: 0x03 has bits 0 and 1 and gives 0, 0xFF gives 0 as well, 0x08
    // gives 3. A mask without any bit also falls back to 0, so the result is never negative for
    // these inputs.
    const std::pair<quint8, int> Cases[] = {{0x01, 0}, {0x00, 0}, {0x03, 0}, {0x02, 1},
                                            {0x04, 2}, {0x08, 3}, {0x80, 7}, {0xFF, 0}};
    for (const auto& [Mask, Index] : Cases)
        EXPECT_EQ(TQK148::IndexOfMask(Mask), Index) << int(Mask);
    for (int I = 0; I < 8; ++I)
        EXPECT_EQ(TQK148::MaskOfIndex(I), quint8(1u << I));
    // An index outside 0 to 7 has no bit in the byte and yields the mask of the first member
    // instead of an overflowing shift.
    EXPECT_EQ(TQK148::MaskOfIndex(8), 0x01);
    EXPECT_EQ(TQK148::MaskOfIndex(-1), 0x01);
}

TEST_F(ProgramSelector, QueryChecksTheActiveMember)
{
    Build();
    // Two answers to the same command are used up in order, the first query getting 0x04 and the
    // second 0x02. The second round shows that the earlier member is unchecked when another
    // becomes active.
    Device.Answer(CompPayload(148, cmdGetState), StateReply(0x04));
    Device.Answer(CompPayload(148, cmdGetState), StateReply(0x02));
    Selector->QueryActiveProgram();
    EXPECT_EQ(Selector->ActiveIndex, 2);
    EXPECT_TRUE(RealTime->Checked);
    Selector->QueryActiveProgram();
    EXPECT_EQ(Selector->ActiveIndex, 1);
    EXPECT_FALSE(RealTime->Checked);
    EXPECT_TRUE(Interval2->Checked);
}

TEST_F(ProgramSelector, AnIndexBeyondTheMembersChecksNone)
{
    Build();
    Device.Answer(CompPayload(148, cmdGetState), StateReply(0x80));
    Selector->QueryActiveProgram();
    // Bit 7 gives index 7, which is kept as reported although the list ends at 2. Code that uses
    // ActiveIndex therefore has to compare it with the member count first.
    EXPECT_EQ(Selector->ActiveIndex, 7);
    EXPECT_FALSE(Interval1->Checked || Interval2->Checked || RealTime->Checked);
}

TEST_F(ProgramSelector, ReplayingAsksNothing)
{
    Build();
    Device.IsReplaying = true;
    Selector->QueryActiveProgram();
    // The fake device enters commands in Sent while replaying too, so an empty list shows that the
    // selector itself held the query back. ActiveIndex then stays at -1, meaning no member is
    // known to be active.
    EXPECT_TRUE(Device.Sent.empty());
    EXPECT_EQ(Selector->ActiveIndex, -1);
}

TEST_F(ProgramSelector, ClickSelectsByTheInstrumentsAnswer)
{
    Build();
    Device.Connected = true;
    Device.Answer(CompPayload(148, cmdGetState), StateReply(0x01));
    Selector->QueryActiveProgram();
    Device.Sent.clear();
    // The active member: nothing sent.
    Click(*Interval1);
    EXPECT_TRUE(Device.Sent.empty());
    // The instrument answers with another member than asked for: that one counts.
    Device.Answer(CompPayload(148, cmdSetState, B(0x04)), StateReply(0x02));
    Click(*RealTime);
    // One command is enough: the reply to cmdSetState carries the resulting mask, here 0x02 for
    // index 1, and no separate state query follows.
    EXPECT_EQ(Device.Sent, (std::vector<QByteArray>{CompPayload(148, cmdSetState, B(0x04))}));
    EXPECT_EQ(Selector->ActiveIndex, 1);
    EXPECT_TRUE(Interval2->Checked);
    EXPECT_FALSE(Interval1->Checked || RealTime->Checked);
}

TEST_F(ProgramSelector, NothingIsSelectedWhileNotAllowedOrOffline)
{
    Build();
    Device.Connected = true;
    Selector->SetSelectionAllowed(false);
    EXPECT_FALSE(Interval2->GroupEnabled);
    Click(*Interval2);
    Selector->SetSelectionAllowed(true);
    EXPECT_TRUE(Interval2->GroupEnabled);
    // Selection is allowed again at this point, so the missing connection alone has to stop the
    // next click. The check of Sent below covers both clicks.
    Device.Connected = false;
    Click(*Interval2);
    EXPECT_TRUE(Device.Sent.empty());
    // A failed selection changes nothing.
    Device.Connected = true;
    Click(*Interval2);
    // The command does go out this time, but nothing is scripted to answer it, so the active index
    // keeps its initial -1.
    EXPECT_EQ(Device.Sent.size(), 1u);
    EXPECT_EQ(Selector->ActiveIndex, -1);
}

TEST_F(ProgramSelector, SamplerFlagAllowsSelectionOnlyOnTheInjectionSampler)
{
    Build();
    for (quint16 Type : {quint16(10), quint16(15)}) {
        Device.Type = Type;
        Selector->SetSelectionAllowed(true);
        // SetStatusFlags passes a value on only if it differs from Flags, so each round starts
        // from 0 to make the sampler flag count as a change.
        Device.Flags = 0;
        Device.SetStatusFlags(sfSamplerActive);
        EXPECT_EQ(Selector->SelectionAllowed, Type != 15) << Type;
        EXPECT_EQ(Interval1->GroupEnabled, Type != 15) << Type;
        // SetStatusFlags leaves Guard at 1, which makes the device swallow the next change.
        // Without this reset the return to 0 would never reach the selector, and it would stay
        // locked on type 15.
        Device.Guard = 0;
        Device.SetStatusFlags(0);
        EXPECT_TRUE(Selector->SelectionAllowed);
        Device.Guard = 0;
    }
}

TEST_F(ProgramSelector, ToggleSwitchesTheCheckedInjectionProgram)
{
    Device.Type = 15;
    Device.Answer(InfoQuery(148), CompPayload(148, rcInfo, WordToBE(159) + WordToBE(161)));
    auto S = Make<TQK148>();
    auto Depth = Make<TQK159>();
    auto Motion = Make<TQK161>();
    S->AttachMember(Depth.get(), 0);
    S->AttachMember(Motion.get(), 1);
    // Checking the member directly takes the place of a state reply. The toggle goes to the
    // checked member, so the start command below is addressed to 161 and not to 148.
    Motion->SetChecked(true);
    Device.Sent.clear();
    // The program button 32795 acts on the selector.
    TQK32795 Button(Device);
    Button.SetLink(TCompLink::Target, S.get());
    Device.Connected = true;
    Button.Press();
    EXPECT_EQ(Device.Sent, (std::vector<QByteArray>{CompPayload(161, cmdProgramStart)}));
    EXPECT_TRUE(S->ProgramActive());
    // A running program locks the selection, so the active member cannot be changed under it.
    EXPECT_FALSE(S->SelectionAllowed);
}

// --- pressure programming 166 ---

class PressureProgram166 : public SamplerTest
{
  protected:
    void SetUp() override
    {
        // The reply code is the command code plus one. Both answers are scripted for every test of
        // this fixture; the test of an unanswered start removes them again.
        Device.Answer(CompPayload(166, cmdProgramStart), CompPayload(166, cmdProgramStart + 1));
        Device.Answer(CompPayload(166, cmdProgramStop), CompPayload(166, cmdProgramStop + 1));
    }
    // A frame with a status byte and no channel data, enough for Process to hand the status to the
    // components.
    QByteArray Status(quint8 S) { return Frame(S, {}); }
};

TEST_F(PressureProgram166, StartsOnlyAtTripPositionZeroStopsAnywhere)
{
    auto P = Make<TQK166>();
    EXPECT_TRUE(Device.Sent.empty()); // nothing asked when created
    Device.Trip = 2;
    P->ToggleProgram();
    EXPECT_TRUE(Device.Sent.empty());
    // Nothing was sent at trip position 2, yet the component counts as switching until the next
    // status frame arrives and ends that state.
    EXPECT_TRUE(P->Switching());
    Device.Process(Status(0));
    EXPECT_FALSE(P->Switching());
    Device.Trip = 0;
    P->ToggleProgram();
    EXPECT_EQ(Device.Sent.back(), CompPayload(166, cmdProgramStart));
    EXPECT_TRUE(P->ProgramActive());
    // The frame confirms the running program and ends the switching, so the next toggle is a stop,
    // which goes out even at trip position 3.
    Device.Process(Status(msProgramRunning));
    Device.Trip = 3;
    P->ToggleProgram();
    EXPECT_EQ(Device.Sent.back(), CompPayload(166, cmdProgramStop));
    EXPECT_FALSE(P->ProgramActive());
    EXPECT_FALSE(Device.Busy());
}

TEST_F(PressureProgram166, FramesTellTheDialogAndTheButton)
{
    auto P = Make<TQK166>();
    TQK32798 Button(Device);
    Button.SetLink(TCompLink::Target, P.get());
    P->SetLink(TCompLink::ProgramButton, &Button);
    auto& Dialog = OpenDialog(*P);
    // Taken as a baseline, since opening the dialog and setting the links may already have caused
    // repaints.
    const int Repaints = Device.Rows.Repaints;
    Device.Process(Status(0));
    EXPECT_EQ(Dialog.ButtonChanges, 0);
    Device.Process(Status(msProgramRunning));
    EXPECT_EQ(Dialog.ButtonChanges, 1);
    EXPECT_EQ(Device.Rows.Repaints, Repaints + 1);
    Device.Trip = 1; // the trip counter moved
    Device.Process(Status(msProgramRunning));
    EXPECT_EQ(Dialog.ButtonChanges, 2);
    // Neither the status nor the trip counter differs from the frame before, so the dialog is not
    // told again.
    Device.Process(Status(msProgramRunning));
    EXPECT_EQ(Dialog.ButtonChanges, 2);
}

TEST_F(PressureProgram166, UnansweredStartLeavesTheProgramOff)
{
    // Drops the answers from SetUp, so the start command gets no reply.
    Device.Script.clear();
    auto P = Make<TQK166>();
    auto& Dialog = OpenDialog(*P);
    P->ToggleProgram();
    EXPECT_FALSE(P->ProgramActive());
    // The dialog is told once even though the start failed, so its buttons can return to the off
    // state.
    EXPECT_EQ(Dialog.ButtonChanges, 1);
    P->Enabled = false;
    // The frame ends any switching left over from the failed start; the silence after the next
    // toggle is then down to Enabled being false.
    Device.Process(Status(0));
    Device.Sent.clear();
    P->ToggleProgram();
    EXPECT_TRUE(Device.Sent.empty());
}
