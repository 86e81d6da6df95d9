// Depth programming 129: the fill time read outside the configuration
// records, starting and stopping the program, and what every data frame
// passes on to the filling, the selector, the dialogs and the protocol
// memories.
#include "SamplerFakes.h"

#include "memories/QKProtocolMemoryTarget.h"
#include "programs/QKProgramComponents.h"
#include "programs/QKProgramSelector148.h"
#include "samplers/QKDepthProgram129.h"
#include "samplers/QKFilling130.h"

namespace {

constexpr quint16 ZovDevice = 10;

// Makes a one-byte payload; just the low eight bits of V survive.
QByteArray B(int V)
{
    return QByteArray(1, char(V));
}

// Describes the simulated water sampler. Filling 130 reports position 6, full level 100 and volume
// 5, and selector 148 lists 129, 152 and 153 as big-endian words, the same order in which Build
// attaches them as members 0, 1 and 2.
TSimFileBuilder Zov()
{
    return TSimFileBuilder(ZovDevice)
        .Comp(130, Bytes({6}) + WordToBE(100) + B(5))
        .Listed(129)
        .Comp(148, WordToBE(129) + WordToBE(152) + WordToBE(153))
        .Listed(152)
        .Listed(153);
}

// Stands in for a protocol memory and counts the read requests. It needs both bases: one makes it
// a component that can be linked and selected, the other receives the request.
class TProtocolMemory : public TQKTestControlling, public TQKProtocolMemoryTarget
{
  public:
    explicit TProtocolMemory(TQKDeviceContext& D) : TQKTestControlling(D, 140, "Protocol") {}
    void FetchNewRecords() override { ++Fetches; }
    int Fetches = 0;
};

class DepthProgram : public SamplerTest
{
  protected:
    // The water sampler's components linked as the assembly links them.
    void Build()
    {
        Filling = Make<TQK130>();
        Program = Make<TQK129>();
        Selector = Make<TQK148>();
        Spot = Make<TQK152>();
        Time = Make<TQK153>();
        // Filling and program are linked both ways: the filling passes on its movement and level,
        // and the program hands back its running state.
        Program->SetLink(TCompLink::Filling, Filling.get());
        Filling->SetLink(TCompLink::DepthProgram, Program.get());
        Program->SetLink(TCompLink::ProgramSelector, Selector.get());
        Program->SetLink(TCompLink::SpotSample, Spot.get());
        Program->SetLink(TCompLink::TimeProgram, Time.get());
        Spot->SetLink(TCompLink::DepthProgram, Program.get());
        Selector->AttachMember(Program.get(), 0);
        Selector->AttachMember(Spot.get(), 1);
        Selector->AttachMember(Time.get(), 2);
        // The constructors have already sent their configuration queries; dropping them lets the
        // tests compare just what follows.
        Device.Sent.clear();
    }
    // The two zero bytes after the status are the filling level, so each of these frames also
    // reports an empty sampler.
    QByteArray Status(quint8 S) { return Frame(S, QByteArray(2, '\0')); }
    int SentCount(quint8 Code) const
    {
        return int(std::count(Device.Sent.begin(), Device.Sent.end(), CompPayload(129, Code)));
    }

    std::unique_ptr<TQK130> Filling;
    std::unique_ptr<TQK129> Program;
    std::unique_ptr<TQK148> Selector;
    std::unique_ptr<TQK152> Spot;
    std::unique_ptr<TQK153> Time;
};

} // namespace

TEST_F(DepthProgram, FillTimeIsReadButNeverRecorded)
{
    // The simulator has to be in place before the component is made, because the constructor
    // itself asks for the fill time.
    UseSimulator(Zov());
    auto P = Make<TQK129>();
    EXPECT_EQ(P->FillTime, 100);
    EXPECT_TRUE(P->ConfigText.isEmpty());
    EXPECT_EQ(Device.Sent, (std::vector<QByteArray>{CompPayload(129, cmdGetInfo)}));
    EXPECT_TRUE(P->ProgramActive()); // until the first frame tells
}

TEST_F(DepthProgram, ReplayingAsksNothing)
{
    Device.IsReplaying = true;
    // A matching reply is stored, yet the fill time stays 0: the value was never part of the
    // configuration records, so a replay must not look for it there.
    Device.StoreRecords(Record(CompPayload(129, rcInfo, WordToBE(100))));
    auto P = Make<TQK129>();
    EXPECT_EQ(P->FillTime, 0);
    EXPECT_TRUE(Device.Sent.empty());
}

TEST_F(DepthProgram, FailedInfoQueryLeavesTheFillTimeZero)
{
    // No reply is prepared, so the single query goes unanswered and is not repeated.
    auto P = Make<TQK129>();
    EXPECT_EQ(P->FillTime, 0);
    EXPECT_EQ(Device.Sent.size(), 1u);
}

TEST_F(DepthProgram, ToggleStartsOnlyAnEmptyIdleSampler)
{
    struct TCase
    {
        bool Active, FillingBusy, Empty, Answered;
        int Code; // -1: nothing sent
        bool ActiveAfter;
    };
    // A start needs an empty sampler without movement, while a stop just needs the movement to be
    // over. The last two rows send the command without getting an answer, and the program state
    // then stays as it was.
    const TCase Cases[] = {
        {false, false, true, true, cmdProgramStart, true},
        {false, false, false, true, -1, false},
        {false, true, true, true, -1, false},
        {true, false, false, true, cmdProgramStop, false},
        {true, true, true, true, -1, true},
        {false, false, true, false, cmdProgramStart, false},
        {true, false, true, false, cmdProgramStop, true},
    };
    for (const TCase& C : Cases) {
        // Each row gets its own device, so prepared answers and sent commands cannot leak into the
        // next one.
        TSamplerDevice D(Dir.filePath("Case.INI"));
        if (C.Answered) {
            // A command is acknowledged by the same component with the command code plus one.
            D.Answer(CompPayload(129, cmdProgramStart), CompPayload(129, cmdProgramStart + 1));
            D.Answer(CompPayload(129, cmdProgramStop), CompPayload(129, cmdProgramStop + 1));
        }
        TQK130 F(D);
        TQK129 P(D);
        D.Comps = {&F, &P};
        P.SetLink(TCompLink::Filling, &F);
        // The frame comes before the two setters because it also makes the filling report its
        // movement and level to the program, which would overwrite the values of this row.
        D.Process(Frame(C.Active ? msProgramRunning : 0, QByteArray(2, '\0')));
        P.SetFillingBusy(C.FillingBusy);
        P.SetSamplerEmpty(C.Empty);
        D.Sent.clear();
        P.ToggleProgram();
        const std::vector<QByteArray> Expected =
            C.Code < 0 ? std::vector<QByteArray>{}
                       : std::vector<QByteArray>{CompPayload(129, quint8(C.Code))};
        EXPECT_EQ(D.Sent, Expected) << C.Active << C.FillingBusy << C.Empty << C.Answered;
        EXPECT_EQ(P.ProgramActive(), C.ActiveAfter);
        EXPECT_EQ(F.ProgramActive(), C.ActiveAfter);
        // The switch is pending in every row, including those where the toggle was refused and
        // nothing was sent.
        EXPECT_TRUE(P.Switching());
        EXPECT_FALSE(D.Busy());
        // A second request waits for the frame that settles the first.
        P.ToggleProgram();
        EXPECT_EQ(D.Sent, Expected);
    }
}

TEST_F(DepthProgram, DisabledRowSwitchesNothing)
{
    Build();
    // A disabled row differs from a refused toggle: it does not even leave a switch pending.
    Program->Enabled = false;
    Program->ToggleProgram();
    EXPECT_TRUE(Device.Sent.empty());
    EXPECT_FALSE(Program->Switching());
}

TEST_F(DepthProgram, SimulatedMissionRunsAndEndsWithTheFrames)
{
    UseSimulator(Zov());
    Build();
    StartStream();
    // The dialog must be open, because the error bits are not queried without it.
    auto& Dialog = OpenDialog(*Program);
    // The first frame without a movement reads the error bits.
    Device.Tick();
    EXPECT_EQ(SentCount(cmdGetState), 1);
    EXPECT_FALSE(Program->ProgramActive());
    EXPECT_TRUE(Selector->SelectionAllowed);
    EXPECT_TRUE(Program->SamplerEmpty());
    Program->ToggleProgram();
    EXPECT_EQ(Device.Sent.back(), CompPayload(129, cmdProgramStart));
    // The acknowledged command changes the state at once, before a frame confirms it, and locks
    // the selector and the spot sample group.
    EXPECT_TRUE(Program->ProgramActive());
    EXPECT_FALSE(Selector->SelectionAllowed);
    EXPECT_FALSE(Spot->GroupEnabled);
    const int ChangesBefore = Dialog.ButtonChanges;
    // The simulated program fills the container: a movement runs.
    Device.Tick();
    EXPECT_FALSE(Program->Switching());
    EXPECT_TRUE(Program->ProgramActive());
    EXPECT_TRUE(Program->FillingBusy());
    EXPECT_GT(Dialog.ButtonChanges, ChangesBefore);
    // No stop while the container moves.
    Program->ToggleProgram();
    EXPECT_EQ(Device.Sent.back(), CompPayload(129, cmdProgramStart));
    // The limit of 100 frames ends the loop if the movement is never reported as finished.
    for (int K = 0; K < 100 && Program->FillingBusy(); ++K)
        Device.Tick();
    EXPECT_TRUE(Filling->IsFull());
    EXPECT_FALSE(Program->SamplerEmpty());
    // The second read belongs to the end of the movement, not of the program, which is still
    // running at this point. Each read is followed by one display of the errors.
    EXPECT_EQ(SentCount(cmdGetState), 2);
    EXPECT_EQ(Dialog.ErrorShows, 2);
    Program->ToggleProgram();
    EXPECT_EQ(Device.Sent.back(), CompPayload(129, cmdProgramStop));
    Device.Tick();
    EXPECT_FALSE(Program->ProgramActive());
    EXPECT_FALSE(Program->Switching());
    EXPECT_TRUE(Selector->SelectionAllowed);
    // A full container allows no new start.
    Program->ToggleProgram();
    EXPECT_EQ(Device.Sent.back(), CompPayload(129, cmdProgramStop));
    // Ending the program adds no third read, as the bits were already fetched when the container
    // stopped.
    EXPECT_EQ(SentCount(cmdGetState), 2);
}

TEST_F(DepthProgram, ErrorBitsAreReadOncePerStop)
{
    Build();
    // 0x0E has bits 1 to 3 set, and the three error flags are expected to be true at the end.
    Device.Answer(CompPayload(129, cmdGetState), CompPayload(129, rcState, B(0x0E)));
    OpenDialog(*Program);
    // Each pair holds a status and the total number of reads after it. The first 0x00 reads, a
    // repeated one does not, and 0x01 arms the next read, so the total ends at 2.
    const std::vector<std::pair<quint8, int>> Steps = {{0x01, 0}, {0x00, 1}, {0x00, 1}, {0x01, 1}, {0x00, 2}};
    for (const auto& [S, Reads] : Steps) {
        Device.Process(Status(S));
        EXPECT_EQ(SentCount(cmdGetState), Reads) << int(S);
    }
    EXPECT_TRUE(Program->VMaxExceeded);
    EXPECT_TRUE(Program->EndPressureMissing);
    EXPECT_TRUE(Program->BatteryDischarged);
}

TEST_F(DepthProgram, AnUnansweredErrorQueryShowsTheErrorsAsUnknown)
{
    Build();
    // The first query is answered, the second times out.
    Device.Answer(CompPayload(129, cmdGetState), CompPayload(129, rcState, B(0x0E)));
    Device.Answer(CompPayload(129, cmdGetState), {}, 5);
    auto& Dialog = OpenDialog(*Program);
    Device.Process(Status(0x01));
    Device.Process(Status(0x00));
    // The flags must be seen set first; otherwise the false values expected further down would
    // prove nothing.
    ASSERT_TRUE(Program->ErrorsKnown);
    ASSERT_TRUE(Program->VMaxExceeded);
    Device.Process(Status(0x01));
    Device.Process(Status(0x00));
    EXPECT_EQ(SentCount(cmdGetState), 2);
    EXPECT_EQ(Dialog.ErrorShows, 2);
    EXPECT_FALSE(Program->ErrorsKnown);
    EXPECT_FALSE(Program->VMaxExceeded) << "not the previous mission's errors";
    EXPECT_FALSE(Program->BatteryDischarged);
}

TEST_F(DepthProgram, ErrorsAreNotReadWithoutTheOpenDialog)
{
    Build();
    Device.Process(Status(0x00));
    // Selection and controlling mode are both required. The first frame had neither, this one has
    // just the selection.
    Program->Selected = true; // selected, but not in controlling mode
    Device.Process(Status(0x00));
    EXPECT_EQ(SentCount(cmdGetState), 0);
}

TEST_F(DepthProgram, DepthUnitReachesTheDialogWhenItChanges)
{
    Build();
    auto& Dialog = OpenDialog(*Program);
    // Bit 7 carries the unit. Five frames give three notifications, since the second and fourth
    // repeat the unit before them. Bit 0 stays set, so the container never stops and no error
    // query is triggered.
    for (quint8 S : {0x81, 0x81, 0x01, 0x01, 0x81})
        Device.Process(Status(S));
    EXPECT_EQ(Dialog.Units, (std::vector<bool>{true, false, true}));
}

TEST_F(DepthProgram, AStopOfTheFillingKeepsTheSwitchPending)
{
    Build();
    Device.Answer(CompPayload(130, cmdStopFilling), CompPayload(130, cmdStopFilling + 1));
    Device.Process(Status(msProgramRunning | msDeviceOn));
    // The acknowledged stop also clears the program's filling-busy state, so the toggle below is
    // not refused for a moving container.
    Filling->StopFilling();
    ASSERT_TRUE(Filling->StopRequested());
    Program->ToggleProgram(); // not answered: the program stays, the switch is pending
    Device.Process(Status(msDeviceOn));
    // The program bit is already gone, which would normally settle the switch, but the outstanding
    // stop of the filling holds it back.
    EXPECT_TRUE(Program->Switching());
    // The instrument reports the movement ended: the stop is settled.
    Device.Process(Status(0));
    EXPECT_FALSE(Filling->StopRequested());
    EXPECT_FALSE(Program->Switching());
}

TEST_F(DepthProgram, ProtocolMemoriesReadWhenTheProgramEnds)
{
    Build();
    TProtocolMemory First(Device), Second(Device);
    Program->SetLink(TCompLink::ProtocolMemory1, &First);
    Program->SetLink(TCompLink::ProtocolMemory2, &Second);
    Device.Controlling = true;
    First.Selected = true;
    // Bit 3 is the program bit. It falls twice in this sequence, at the third and the last frame,
    // which makes two reads; the repeated 0x00 adds none. The second memory is not selected and is
    // therefore never asked.
    for (quint8 S : {0x08, 0x08, 0x00, 0x00, 0x08, 0x00})
        Device.Process(Status(S | msDeviceOn));
    EXPECT_EQ(First.Fetches, 2);
    EXPECT_EQ(Second.Fetches, 0);
}

TEST_F(DepthProgram, ButtonsOfTheSpotAndTimeDialogsFollow)
{
    Build();
    auto& SpotDialog = OpenDialog(*Spot);
    auto& TimeDialog = OpenDialog(*Time);
    // The time dialog stays open but its component is no longer selected, so it must miss the
    // update that the spot dialog receives.
    Time->Selected = false;
    Program->UpdateProgramButtons();
    EXPECT_EQ(SpotDialog.ButtonChanges, 1);
    EXPECT_EQ(TimeDialog.ButtonChanges, 0);
    Device.Controlling = false;
    Program->UpdateProgramButtons();
    EXPECT_EQ(SpotDialog.ButtonChanges, 1);
}

TEST_F(DepthProgram, SelectorTogglesLeaveTheDepthProgramAlone)
{
    Build();
    // The answer is prepared so that a stop sent by mistake would take effect; the list of sent
    // commands must stay empty even with the depth program checked.
    Device.Answer(CompPayload(129, cmdProgramStop), CompPayload(129, cmdProgramStop + 1));
    Program->SetChecked(true);
    Selector->ToggleActiveProgram();
    EXPECT_TRUE(Device.Sent.empty());
}

TEST_F(DepthProgram, LinksOfOtherKindsAreRefused)
{
    Build();
    // A refused link returns false and leaves the existing filling link untouched.
    EXPECT_FALSE(Program->SetLink(TCompLink::Pressure, Filling.get()));
    EXPECT_EQ(Program->GetLink(TCompLink::Pressure), nullptr);
    EXPECT_EQ(Program->FillingComp(), Filling.get());
    // A link of the right kind to a component of another class reads as none.
    Program->SetLink(TCompLink::Filling, Spot.get());
    EXPECT_EQ(Program->FillingComp(), nullptr);
    // A frame must still be processed when the program finds no usable filling component.
    Device.Process(Status(0x00));
}
