// Filling 130: its configuration records, the level in %, the state it
// passes to the depth programming and the buttons, and the fill, empty and
// stop commands.
#include "SamplerFakes.h"

#include "samplers/QKDepthProgram129.h"
#include "samplers/QKFilling130.h"
#include "samplers/QKFillingButtons.h"

namespace {

// Makes a one-byte payload from the low eight bits of V.
QByteArray B(int V)
{
    return QByteArray(1, char(V));
}

TSimFileBuilder Zov()
{
    return TSimFileBuilder(10).Comp(130, Bytes({6}) + WordToBE(100) + B(5)).Listed(129);
}

// Builds a data frame from the status byte and the level as a big-endian word.
QByteArray Level(quint8 Status, quint16 L)
{
    return Frame(Status, WordToBE(L));
}

class Filling : public SamplerTest
{
  protected:
    void Build()
    {
        // The configuration is read in the constructor, so answers must be prepared before Build
        // is called. The queries sent meanwhile are dropped at the end.
        Fill = Make<TQK130>();
        Program = Make<TQK129>();
        Fill->SetLink(TCompLink::DepthProgram, Program.get());
        Program->SetLink(TCompLink::Filling, Fill.get());
        Device.Sent.clear();
    }
    // The factor 0.5 makes the percentage differ from the raw level, so that mixing the two up
    // would be noticed.
    void AnswerInfo(quint8 Pos = 6, quint16 Full = 100)
    {
        Device.Answer(InfoQuery(130), InfoReply(130, B(Pos) + WordToBE(Full) + B(5)));
        Device.Answer(CoefQuery(130, 0), CoefReply(130, 0, 0.5f));
    }
    std::unique_ptr<TQK130> Fill;
    std::unique_ptr<TQK129> Program;
};

} // namespace

TEST_F(Filling, RecordsAreTheSimulatorsRepliesInQueryOrder)
{
    UseSimulator(Zov());
    // A second simulator core with the same file is asked directly, which gives the expected
    // replies independently of the component.
    TQKSimCore Reference;
    LoadCore(Reference, Zov());
    auto F = Make<TQK130>();
    const QByteArray Info = Ask(Reference, 130, cmdGetInfo);
    const QByteArray Coef = Ask(Reference, 130, cmdGetCoefficient, B(0));
    EXPECT_EQ(Info, CompPayload(130, rcInfo, B(6) + WordToBE(100) + B(5)));
    EXPECT_EQ(F->ConfigText, Records({Info, Coef}));
    EXPECT_EQ(Device.Sent, (std::vector<QByteArray>{InfoQuery(130), CoefQuery(130, 0)}));
    // Position 6 in the reply becomes 3 here, while full level and volume are taken over
    // unchanged.
    EXPECT_EQ(F->RawPos1, 3);
    EXPECT_EQ(F->FullLevel, 100);
    EXPECT_EQ(F->SamplerVolume, 5);
    EXPECT_EQ(F->FullScale[0], 100.0);
    EXPECT_EQ(Device.RecordSize, 2);
    // Asked again, the same replies give the same records.
    EXPECT_FALSE(F->RequeryConfiguration());
}

TEST_F(Filling, ReplayAnswersTheSameQueriesFromTheRecords)
{
    UseSimulator(Zov());
    auto Live = Make<TQK130>();
    TSamplerDevice Replay(Dir.filePath("Replay.INI"));
    Replay.IsReplaying = true;
    // The records are stored before the component is made, because its constructor reads them.
    Replay.StoreRecords(Live->ConfigText);
    TQK130 Replayed(Replay);
    EXPECT_EQ(Replayed.ConfigText, Live->ConfigText);
    EXPECT_EQ(Replayed.FullLevel, Live->FullLevel);
    EXPECT_EQ(Replayed.Coefficients[0], Live->Coefficients[0]);
    // The index has reached the end, so the component asked for exactly as much as was recorded.
    EXPECT_EQ(Replay.StoredIndex, Replay.Stored.size());
}

TEST_F(Filling, CoefficientIsAskedForEvenWithoutInformation)
{
    // The information query stays unanswered, but the constructor goes on to the coefficient and
    // records it alone. The full scale of 100 % does not depend on the information.
    Device.Answer(CoefQuery(130, 0), CoefReply(130, 0, 0.5f));
    auto F = Make<TQK130>();
    EXPECT_EQ(F->ConfigText, Record(CoefReply(130, 0, 0.5f)));
    EXPECT_EQ(F->RawPos1, 0);
    EXPECT_EQ(F->FullScale[0], 100.0);
    // A requery stops at the failed information query.
    Device.Sent.clear();
    EXPECT_TRUE(F->RequeryConfiguration());
    EXPECT_EQ(Device.Sent, (std::vector<QByteArray>{InfoQuery(130)}));
}

TEST_F(Filling, LevelIsShownInPercent)
{
    AnswerInfo();
    Build();
    Device.Process(Level(0, 180));
    // 180 * 0.5 = 90; the raw count is kept beside the computed value.
    EXPECT_DOUBLE_EQ(Fill->Values[1].Value, 90.0);
    EXPECT_EQ(Fill->Values[1].Raw1, 180u);
    // No plausibility window: beyond full scale stays as computed.
    Device.Process(Level(0, 400));
    EXPECT_DOUBLE_EQ(Fill->Values[2].Value, 200.0);
}

TEST_F(Filling, NonFiniteFactorStoresZero)
{
    Device.Answer(InfoQuery(130), InfoReply(130, B(6) + WordToBE(100) + B(5)));
    // NaN as factor makes the product NaN, which must be stored as 0.
    Device.Answer(CoefQuery(130, 0), CoefReply(130, 0, std::numeric_limits<float>::quiet_NaN()));
    Build();
    Device.Process(Level(0, 180));
    EXPECT_EQ(Fill->Values[1].Value, 0.0);
}

TEST_F(Filling, FullAndEmptyFollowTheLevel)
{
    AnswerInfo();
    Build();
    struct TStep
    {
        quint16 Level;
        bool Full, Empty;
    };
    // Full is judged by the raw level, not the percentage: with the factor 0.5, level 100 is 50 %
    // but equals the full level from the information. The repeated 100 and the return to 0 check
    // that the state holds and can fall back.
    for (const TStep& S : {TStep{0, false, true}, TStep{50, false, false}, TStep{100, true, false},
                           TStep{100, true, false}, TStep{0, false, true}}) {
        Device.Process(Level(0, S.Level));
        EXPECT_EQ(Fill->IsFull(), S.Full) << S.Level;
        EXPECT_EQ(Fill->IsEmpty(), S.Empty) << S.Level;
        EXPECT_EQ(Program->SamplerEmpty(), S.Empty) << S.Level;
    }
}

TEST_F(Filling, MovementBitMakesTheSamplerBusy)
{
    AnswerInfo();
    Build();
    auto& Dialog = OpenDialog(*Fill);
    Device.Process(Level(msDeviceOn | msProgramRunning, 10));
    // A movement that was not started by a command counts as filling, state 1.
    EXPECT_EQ(Fill->FillState, 1);
    EXPECT_FALSE(Fill->DeviceIdle());
    EXPECT_TRUE(Fill->ProgramActive());
    EXPECT_TRUE(Program->FillingBusy());
    EXPECT_EQ(Dialog.Labels["laRaw1"], "10");
    const int Changes = Dialog.ButtonChanges;
    Device.Process(Level(msDeviceOn | msProgramRunning, 11)); // nothing of the state changed
    // A new level alone does not touch the buttons; they are refreshed when the state changes, as
    // with the movement bit below.
    EXPECT_EQ(Dialog.ButtonChanges, Changes);
    Device.Process(Level(msProgramRunning, 12));
    EXPECT_EQ(Fill->FillState, 0);
    EXPECT_TRUE(Fill->DeviceIdle());
    EXPECT_FALSE(Program->FillingBusy());
    EXPECT_EQ(Dialog.ButtonChanges, Changes + 1);
}

TEST_F(Filling, CommandsChangeTheStateOnlyWhenAnswered)
{
    struct TCase
    {
        // A pointer to the member function lets one loop run the three commands.
        void (TQK130::*Command)();
        quint8 Code;
        int FillState;
        bool Busy, StopRequested;
    };
    const TCase Cases[] = {
        {&TQK130::FillSampler, cmdFillSampler, 1, true, false},
        {&TQK130::EmptySampler, cmdEmptySampler, -1, true, false},
        {&TQK130::StopFilling, cmdStopFilling, 0, false, true},
    };
    for (const TCase& C : Cases) {
        for (bool Answered : {true, false}) {
            TSamplerDevice D(Dir.filePath("Case.INI"));
            TQK130 F(D);
            TQK129 P(D);
            F.SetLink(TCompLink::DepthProgram, &P);
            F.FillState = 5; // a marker: an unanswered command leaves it
            // Starts from the opposite of the expected value, so both a change and the lack of one
            // can be seen.
            P.SetFillingBusy(!C.Busy);
            if (Answered)
                D.Answer(CompPayload(130, C.Code), CompPayload(130, C.Code + 1));
            D.Sent.clear();
            (F.*C.Command)();
            // The command is sent once whether or not it is answered; just the state changes
            // depend on the acknowledgement.
            EXPECT_EQ(D.Sent, (std::vector<QByteArray>{CompPayload(130, C.Code)}));
            EXPECT_EQ(F.FillState, Answered ? C.FillState : 5) << int(C.Code);
            EXPECT_EQ(P.FillingBusy(), Answered ? C.Busy : !C.Busy) << int(C.Code);
            EXPECT_EQ(F.StopRequested(), Answered && C.StopRequested) << int(C.Code);
        }
        // Without its depth programme the filling sends nothing.
        TSamplerDevice D(Dir.filePath("Alone.INI"));
        TQK130 F(D);
        // The answer is prepared here as well, so the empty list shows that the command was held
        // back and not merely unanswered.
        D.Answer(CompPayload(130, C.Code), CompPayload(130, C.Code + 1));
        D.Sent.clear();
        (F.*C.Command)();
        EXPECT_TRUE(D.Sent.empty()) << int(C.Code);
        EXPECT_EQ(F.FillState, 0);
        EXPECT_FALSE(F.StopRequested());
    }
}

TEST_F(Filling, StopIsSettledWhenTheMovementIsSeenToEnd)
{
    AnswerInfo();
    Device.Answer(CompPayload(130, cmdStopFilling), CompPayload(130, cmdStopFilling + 1));
    Build();
    Device.Process(Level(msDeviceOn, 10));
    Fill->SetButtonBusy(true);
    Fill->StopFilling();
    // The movement bit is still set, so the stop remains outstanding although it was acknowledged.
    Device.Process(Level(msDeviceOn, 10));
    EXPECT_TRUE(Fill->StopRequested());
    EXPECT_TRUE(Fill->ButtonBusy()); // the button waits for the stop
    // The bit falls, which settles the stop and releases the button together.
    Device.Process(Level(0, 10));
    EXPECT_FALSE(Fill->StopRequested());
    EXPECT_FALSE(Fill->ButtonBusy());
}

TEST_F(Filling, ButtonsFillTheSimulatedSamplerUntilFull)
{
    UseSimulator(Zov());
    Build();
    TQK32786 FillButton(Device);
    TQK32787 EmptyButton(Device);
    // The buttons need the filling as their target, and the filling needs the buttons to update
    // them, so the links go both ways.
    FillButton.SetLink(TCompLink::Target, Fill.get());
    EmptyButton.SetLink(TCompLink::Target, Fill.get());
    Fill->SetLink(TCompLink::FillButton, &FillButton);
    Fill->SetLink(TCompLink::EmptyButton, &EmptyButton);
    StartStream();
    // One frame is needed first, so that the idle state comes from the instrument before the
    // button is asked.
    Device.Tick();
    ASSERT_TRUE(Fill->DeviceIdle());
    ASSERT_TRUE(FillButton.ActionAllowed());
    FillButton.Press();
    EXPECT_EQ(Device.Sent.back(), CompPayload(130, cmdFillSampler));
    EXPECT_TRUE(Program->FillingBusy());
    int Frames = 0;
    // The simulated instrument reports the movement until it has stopped at full.
    do {
        Device.Tick();
    } while (!Fill->DeviceIdle() && ++Frames < 100);
    // The loop also ends after 100 frames, so these checks confirm that the sampler really became
    // full and idle.
    EXPECT_TRUE(Fill->IsFull());
    EXPECT_TRUE(Fill->DeviceIdle());
    EXPECT_FALSE(Fill->ButtonBusy());
    EXPECT_DOUBLE_EQ(Fill->Values[Fill->Values.Count() - 1].Raw1, 100.0);
    // A full sampler can be emptied, never filled.
    EXPECT_FALSE(FillButton.ActionAllowed());
    EXPECT_TRUE(EmptyButton.ActionAllowed());
    EmptyButton.Press();
    EXPECT_EQ(Device.Sent.back(), CompPayload(130, cmdEmptySampler));
    Device.Tick();
    // The direction set by the command survives the next frame: emptying stays -1 and is not
    // turned into 1.
    EXPECT_EQ(Fill->FillState, -1);
}
