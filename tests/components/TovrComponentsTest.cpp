// The injection sampler's components (device type 15): motors 157, valve
// 158, programs 159-161 and settings 162 against the simulated instrument
// and its phase machine, the status flags set ahead of the instrument, and
// a replayed file that drives nothing.
#include "SamplerFakes.h"

#include "programs/QKProgramSelector148.h"
#include "programs/QKSamplerSupport.h"
#include "samplers/QKSamplerSettings162.h"
#include "samplers/QKTovrMotors157.h"
#include "samplers/QKTovrPrograms.h"
#include "samplers/QKTovrValve158.h"

namespace {

constexpr quint16 Tovr = 15;

// One byte from an int, used for the parameter and setting indices in the command payloads.
QByteArray B(int V)
{
    return QByteArray(1, char(V));
}

// The simulated instrument's component list. The two bytes of 157 are the positions of its motor
// words, and 148 names its member programs as words, in the order in which Build attaches them.
TSimFileBuilder Sampler()
{
    return TSimFileBuilder(Tovr)
        .Comp(157, Bytes({6, 8}))
        .Listed(158)
        .Comp(148, WordToBE(159) + WordToBE(160) + WordToBE(161))
        .Listed(159)
        .Listed(160)
        .Listed(161)
        .Listed(162);
}

class TovrTest : public SamplerTest
{
  protected:
    // Sets up the whole sampler in the order it depends on: the simulator first, because the
    // constructors already query it, then the components, the links between them, and the
    // selector's members before it asks for the active program. The stream starts last.
    void Build()
    {
        UseSimulator(Sampler());
        Motors = Make<TQK157>();
        Valve = Make<TQK158>();
        Selector = Make<TQK148>();
        Depth = Make<TQK159>();
        Time = Make<TQK160>();
        Motion = Make<TQK161>();
        Settings = Make<TQK162>();
        Valve->SetLink(TCompLink::Motors, Motors.get());
        Valve->SetLink(TCompLink::SamplerSettings, Settings.get());
        // The casts give the three program types one common pointer type, which the braced list
        // needs.
        for (TQKTovrProgram* P :
             {static_cast<TQKTovrProgram*>(Depth.get()), static_cast<TQKTovrProgram*>(Time.get()),
              static_cast<TQKTovrProgram*>(Motion.get())})
            P->SetLink(TCompLink::SamplerSettings, Settings.get());
        Settings->SetLink(TCompLink::ProgramSelector, Selector.get());
        Selector->AttachMember(Depth.get(), 0);
        Selector->AttachMember(Time.get(), 1);
        Selector->AttachMember(Motion.get(), 2);
        Selector->QueryActiveProgram();
        StartStream();
        // Drops the queries of the construction, so a test sees only what it triggers itself.
        Device.Sent.clear();
    }
    std::unique_ptr<TQK157> Motors;
    std::unique_ptr<TQK158> Valve;
    std::unique_ptr<TQK148> Selector;
    std::unique_ptr<TQK159> Depth;
    std::unique_ptr<TQK160> Time;
    std::unique_ptr<TQK161> Motion;
    std::unique_ptr<TQK162> Settings;
};

} // namespace

TEST_F(TovrTest, ConfigurationQueriesAndRecordsInOrder)
{
    Build();
    // A second simulator with the same component list gives the reference replies, independent of
    // the device under test.
    TQKSimCore Reference;
    LoadCore(Reference, Sampler());
    EXPECT_EQ(Motors->ConfigText, Record(Ask(Reference, 157, cmdGetInfo)));
    EXPECT_EQ(Motors->TripRawPos, 3);
    EXPECT_EQ(Motors->PumpRawPos, 5);
    QByteArray Settings13;
    for (int I = 0; I < TQK162::SettingCount; ++I)
        Settings13 += Record(Ask(Reference, 162, cmdGetSamplerSetting, B(I)));
    EXPECT_EQ(Settings->ConfigText, Settings13);
    EXPECT_FLOAT_EQ(Settings->Coefficients[2], 25.0f);
    EXPECT_EQ(Settings->SamplerMode, 66);
    // Parameters and the mode are read outside the records.
    for (const TQKDevComp* C :
         {static_cast<const TQKDevComp*>(Valve.get()), static_cast<const TQKDevComp*>(Depth.get()),
          static_cast<const TQKDevComp*>(Time.get()), static_cast<const TQKDevComp*>(Motion.get())})
        EXPECT_TRUE(C->ConfigText.isEmpty()) << C->CompType;
    EXPECT_FLOAT_EQ(Depth->InjectionPressure, 100.0f);
    EXPECT_FLOAT_EQ(Motion->PressureInterval, 10.0f);
    EXPECT_EQ(Device.RecordSize, 4);
    EXPECT_EQ(Settings->CompName, "Sampler Settings ");
    EXPECT_FALSE(Settings->RequeryConfiguration());
}

TEST_F(TovrTest, ConstructorsSendInTheirOrder)
{
    UseSimulator(Sampler());
    auto M = Make<TQK157>();
    auto T = Make<TQK160>();
    auto S = Make<TQK162>();
    // The expected list is exact: one information query for the motors, the two start times, the
    // settings by index and the sampler state last.
    std::vector<QByteArray> Expected = {InfoQuery(157), CompPayload(160, cmdGetParameter, B(0)),
                                        CompPayload(160, cmdGetParameter, B(1))};
    for (int I = 0; I < TQK162::SettingCount; ++I)
        Expected.push_back(CompPayload(162, cmdGetSamplerSetting, B(I)));
    Expected.push_back(CompPayload(162, cmdGetState));
    EXPECT_EQ(Device.Sent, Expected);
}

TEST_F(TovrTest, ParametersNeedTheEchoedIndex)
{
    // Index 0 is asked but 1 comes back, so the reply is refused and the pressure stays 0.
    Device.Answer(CompPayload(159, cmdGetParameter, B(0)), CompPayload(159, 0x0A, B(1) + SingleToBE(5)));
    // Minutes come first, in binary-coded decimal: 0x30 and 0x12 mean 12:30.
    Device.Answer(CompPayload(160, cmdGetParameter, B(0)),
                  CompPayload(160, 0x0A, B(0) + Bytes({0x30, 0x12})));
    Device.Answer(CompPayload(160, cmdGetParameter, B(1)), CompPayload(160, 0x0A, B(1)));
    Device.Answer(CompPayload(161, cmdGetParameter, B(0)), CompPayload(161, 0x0A, B(0) + SingleToBE(7.5f)));
    auto D = Make<TQK159>();
    auto T = Make<TQK160>();
    auto M = Make<TQK161>();
    EXPECT_EQ(D->InjectionPressure, 0.0f);
    EXPECT_NEAR(T->StartTime1, EncodeTime(12, 30, 0, 0), 1e-9);
    EXPECT_EQ(T->StartTime2, 0.0); // too short
    EXPECT_FLOAT_EQ(M->PressureInterval, 7.5f);
}

TEST_F(TovrTest, SettingsStopAtTheFirstFailure)
{
    // Settings 0 to 3 answer with 1.0 to 4.0, so a value tells which index it came from.
    for (int I = 0; I < 4; ++I)
        Device.Answer(CompPayload(162, cmdGetSamplerSetting, B(I)),
                      CompPayload(162, 0x18, B(I) + SingleToBE(float(I + 1))));
    // Index 4 echoes the wrong index: a failure; 5 would answer but is never asked.
    Device.Answer(CompPayload(162, cmdGetSamplerSetting, B(4)), CompPayload(162, 0x18, B(9) + SingleToBE(9)));
    Device.Answer(CompPayload(162, cmdGetSamplerSetting, B(5)), CompPayload(162, 0x18, B(5) + SingleToBE(6)));
    Device.Answer(CompPayload(162, cmdGetState), CompPayload(162, rcState));
    auto S = Make<TQK162>();
    EXPECT_FLOAT_EQ(S->Coefficients[3], 4.0f);
    EXPECT_EQ(S->Coefficients[4], 0.0f);
    EXPECT_EQ(S->Coefficients[5], 0.0f);
    // Four accepted settings with a record of 10 bytes each; the failed one adds nothing.
    EXPECT_EQ(S->ConfigText.size(), 4 * 10);
    EXPECT_EQ(S->SamplerMode, 0); // a short state reply
    // Five setting queries, 0 to 4, and the state query, which is still sent after the failure.
    EXPECT_EQ(Device.Sent.size(), 6u);
}

TEST_F(TovrTest, RebuiltSettingsRecordsAnswerAReplay)
{
    Build();
    Settings->Coefficients[9] = 4.5f;
    // Rebuilds ConfigText from the present coefficients, so that the changed value 4.5 gets into
    // the records.
    Settings->NotifyConfigurationChanged();
    TSamplerDevice Replay(Dir.filePath("Replay.INI"));
    Replay.Type = Tovr;
    Replay.IsReplaying = true;
    // The records and the replay flag must be set before the settings are constructed, since the
    // constructor does the reading.
    Replay.StoreRecords(Settings->ConfigText);
    TQK162 Replayed(Replay);
    EXPECT_EQ(Replayed.ConfigText, Settings->ConfigText);
    EXPECT_FLOAT_EQ(Replayed.Coefficients[9], 4.5f);
    EXPECT_FLOAT_EQ(Replayed.Coefficients[2], 25.0f);
    EXPECT_FALSE(Replayed.Enabled);
    // The mode is not part of the records and is not asked while replaying.
    EXPECT_EQ(Replay.Sent.size(), size_t(TQK162::SettingCount));
}

TEST_F(TovrTest, ReplayedFileDrivesNothing)
{
    Device.Type = Tovr;
    // The flag has to be set before the components are made: they are expected to be disabled
    // straight after construction.
    Device.IsReplaying = true;
    auto M = Make<TQK157>();
    auto V = Make<TQK158>();
    auto D = Make<TQK159>();
    // A replaying component can still ask for its configuration, so such queries are removed
    // before the calls below.
    Device.Sent.clear();
    EXPECT_FALSE(M->Enabled || V->Enabled || D->Enabled);
    M->TripStepUp();
    M->PumpHalfStep();
    V->StartFlushing();
    V->StopValveAction();
    D->ToggleProgram();
    // No flag claims a motion or a program that nothing drives.
    EXPECT_EQ(Device.Flags, 0);
    EXPECT_FALSE(V->Scrolling);
    EXPECT_TRUE(Device.Sent.empty());
}

TEST_F(TovrTest, MotorStepsShowTheirFlagThenSend)
{
    Build();
    struct TCase
    {
        void (TQK157::*Step)();
        quint8 Flag, Code;
    };
    // Resetting a counter is shown as a movement of its motor, like the steps.
    const TCase Cases[] = {
        {&TQK157::PumpHalfStep, sfPumpMotor, cmdPumpHalfStep},
        {&TQK157::TripHalfStep, sfTripMotor, cmdTripHalfStep},
        {&TQK157::TripStepUp, sfTripMotor, cmdTripStepUp},
        {&TQK157::TripStepDown, sfTripMotor, cmdTripStepDown},
        {&TQK157::ResetTripCounter, sfTripMotor, cmdTripCounterReset},
        {&TQK157::ResetPumpCounter, sfPumpMotor, cmdPumpCounterReset},
    };
    auto& Dialog = OpenDialog(*Motors);
    for (const TCase& C : Cases) {
        // Clears the flag and the guard left by the step before, so that each case shows its own
        // flag.
        Device.Flags = 0;
        Device.Guard = 0;
        Dialog.Statuses.clear();
        (Motors.get()->*C.Step)();
        EXPECT_EQ(Device.Flags, C.Flag) << int(C.Code);
        EXPECT_EQ(Dialog.Statuses, std::vector<quint8>{C.Flag}) << int(C.Code);
        EXPECT_EQ(Device.Sent.back(), CompPayload(157, C.Code));
    }
}

TEST_F(TovrTest, MotorPositionsFromTheFrames)
{
    Build();
    auto& Dialog = OpenDialog(*Motors);
    // The tripping position is signed, the pumping one is not: -3 travels as 65533, while 40000 as
    // a signed word would read -25536.
    const QByteArray Data = Frame(0, WordToBE(quint16(-3)) + WordToBE(40000));
    Device.Process(Data);
    EXPECT_EQ(Motors->TripMotorPosition, -3);
    EXPECT_EQ(Motors->PumpMotorPosition, 40000);
    // Outside the samples the labels are emptied.
    EXPECT_EQ(Dialog.Labels["laRaw1"], "Tripping Motor Position -3");
    EXPECT_EQ(Dialog.Labels["laRaw2"], "Pumping Motor Position 40000");
    Device.Cursor = 0;
    Motors->RefreshControllingForm();
    EXPECT_EQ(Dialog.Labels["laRaw1"], "");
    EXPECT_EQ(Dialog.Labels["laRaw2"], "");
}

TEST_F(TovrTest, FlushingCycleRunsUntilTheInstrumentEndsIt)
{
    Build();
    auto& Dialog = OpenDialog(*Valve);
    // This frame and the passes of the loop below make up the Frames + 2 positions expected at the
    // end: the last pass leaves the loop before Frames is raised.
    Device.Tick();
    Valve->StartFlushing();
    EXPECT_EQ(Device.Sent.back(), CompPayload(158, cmdStartFlushing));
    EXPECT_TRUE(Valve->Scrolling);
    EXPECT_EQ(Valve->ScrollText, "Manual Flushing Working");
    EXPECT_TRUE(Device.Flags & sfFlushing);
    // The simulated cycle moves both motors and raises the cylinder alarm.
    quint8 Seen = 0;
    int Frames = 0;
    do {
        // Collects the status byte, data position 1, over the whole cycle; the limit of 2000
        // frames ends the loop if flushing does not.
        Seen |= GetByte(Device.Tick(), 1);
    } while ((Device.Flags & sfFlushing) && ++Frames < 2000);
    EXPECT_FALSE(Device.Flags & sfFlushing);
    EXPECT_EQ(Seen & (sfFlushing | sfCylinderAlarm), sfFlushing | sfCylinderAlarm);
    EXPECT_FALSE(Valve->Scrolling);
    EXPECT_EQ(Dialog.Statuses.back(), Device.Flags);
    // The dialog saw the motors' positions of every frame.
    EXPECT_EQ(Dialog.Positions.size(), size_t(Frames) + 2);
    EXPECT_EQ(Dialog.Positions.back().first, Motors->TripMotorPosition);
}

TEST_F(TovrTest, ValveActionsAndTheirTexts)
{
    Build();
    Valve->CloseBallValve();
    EXPECT_EQ(Valve->ScrollText, "Ball Valve Closeing");
    EXPECT_EQ(Device.Sent.back(), CompPayload(158, cmdCloseBallValve));
    // Closing the valve shows as a running tripping motor, the flag that StopValveAction clears
    // below.
    EXPECT_EQ(Device.Flags, sfTripMotor);
    // Stopping clears the flag at once and so ends the running bar.
    Valve->StopValveAction();
    EXPECT_EQ(Device.Sent.back(), CompPayload(158, cmdStopValveAction));
    EXPECT_EQ(Device.Flags, 0);
    EXPECT_FALSE(Valve->Scrolling);
    Valve->OpenBallValve();
    EXPECT_EQ(Valve->ScrollText, "Ball Valve Opening");
    EXPECT_EQ(Device.Sent.back(), CompPayload(158, cmdOpenBallValve));
}

TEST_F(TovrTest, ProgramStartsOnlyWithoutMovementFlushingOrAlarm)
{
    Build();
    // A start is refused for any one of these flags; then nothing is sent and the flags stay as
    // they are.
    for (quint8 Blocking : {sfTripMotor, sfFlushing, sfCylinderAlarm}) {
        Device.Flags = Blocking;
        Device.Guard = 0;
        Device.Sent.clear();
        Depth->ToggleProgram();
        EXPECT_TRUE(Device.Sent.empty()) << int(Blocking);
        EXPECT_EQ(Device.Flags, Blocking);
    }
    // The pumping motor alone does not block.
    Device.Flags = sfPumpMotor;
    Device.Guard = 0;
    Depth->ToggleProgram();
    EXPECT_EQ(Device.Sent.back(), CompPayload(159, cmdProgramStart));
    // The start adds its flag to those already set, without waiting for a frame.
    EXPECT_EQ(Device.Flags, sfPumpMotor | sfSamplerActive);
    // Stopping is always sent while the program is active.
    Device.Flags = sfSamplerActive | sfTripMotor | sfFlushing | sfCylinderAlarm;
    Device.Guard = 0;
    // Stopping passes all three conditions that block a start, so a running program can be ended
    // while they hold.
    Depth->ToggleProgram();
    EXPECT_EQ(Device.Sent.back(), CompPayload(159, cmdProgramStop));
    EXPECT_FALSE(Device.Flags & sfSamplerActive);
    EXPECT_FALSE(Device.Busy());
}

TEST_F(TovrTest, SelectorRefusesOtherProgramsWhileOneRuns)
{
    Build();
    Device.Tick();
    Motion->ToggleProgram();
    EXPECT_EQ(Device.Sent.back(), CompPayload(161, cmdProgramStart));
    // The selector locks at once, from the flag set ahead; no frame has arrived since the start.
    EXPECT_FALSE(Selector->SelectionAllowed);
    EXPECT_FALSE(Time->GroupEnabled);
    // The instrument reports the program active: nothing changes back.
    Device.Tick();
    EXPECT_TRUE(Device.Flags & sfSamplerActive);
    EXPECT_FALSE(Selector->SelectionAllowed);
    Device.Sent.clear();
    // A click on another member's name sends nothing while a program runs.
    Time->NameButtonClick();
    EXPECT_TRUE(Device.Sent.empty());
    Motion->ToggleProgram();
    EXPECT_EQ(Device.Sent.back(), CompPayload(161, cmdProgramStop));
    EXPECT_TRUE(Selector->SelectionAllowed);
    // The frame confirms the stop: the instrument's own status now agrees with the flag cleared
    // ahead.
    Device.Tick();
    EXPECT_FALSE(Device.Flags & sfSamplerActive);
    EXPECT_TRUE(Selector->SelectionAllowed);
}

TEST_F(TovrTest, DialogsHearOfChangedFlags)
{
    Build();
    auto& DepthDialog = OpenDialog(*Depth);
    auto& TimeDialog = OpenDialog(*Time);
    auto& SettingsDialog = OpenDialog(*Settings);
    Motion->ToggleProgram();
    // Depth is the selected program and hears of the status; Time is not, and is told only that
    // switching is locked.
    EXPECT_EQ(DepthDialog.Statuses, std::vector<quint8>{sfSamplerActive});
    EXPECT_TRUE(TimeDialog.Statuses.empty());
    EXPECT_EQ(TimeDialog.Switches, std::vector<bool>{false});
    EXPECT_EQ(SettingsDialog.Statuses, std::vector<quint8>{sfSamplerActive});
    // Without the selection Depth's dialog gets no further status, so its count stays at 1.
    Depth->Selected = false;
    Motion->ToggleProgram();
    EXPECT_EQ(DepthDialog.Statuses.size(), 1u);
    EXPECT_EQ(TimeDialog.Switches, (std::vector<bool>{false, true}));
}

TEST_F(TovrTest, AFlagSetAheadIgnoresTheNextDifferingStatusOnce)
{
    // Build is not called here: without a simulator the motor command stays unanswered, which this
    // case depends on.
    Device.Type = Tovr;
    Device.Connected = true;
    auto M = Make<TQK157>();
    M->TripHalfStep(); // no answer: the guard stays
    // The status byte 0 contradicts the flag set ahead; this first frame is counted as ignored,
    // and the second one is believed.
    Device.Process(Frame(0, QByteArray(4, '\0')));
    EXPECT_EQ(Device.Flags, sfTripMotor);
    EXPECT_EQ(Device.IgnoredStatus, 1);
    Device.Process(Frame(0, QByteArray(4, '\0')));
    EXPECT_EQ(Device.Flags, 0);
}

TEST_F(TovrTest, PressureFullScaleOfTheSettings)
{
    Build();
    EXPECT_EQ(Settings->GetPressureFullScale(), 0.0);
    TQKTest110 Pressure(Device);
    Pressure.FullScale[0] = 600.0;
    Settings->SetLink(TCompLink::Pressure, &Pressure);
    EXPECT_EQ(Settings->GetPressureFullScale(), 600.0);
}
