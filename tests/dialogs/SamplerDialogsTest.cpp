// The sampler mission dialogs on a scripted instrument: the water sampler's
// depth, spot and time programmes around their hub, the injection sampler's
// programmes following the status flags and the sampler mode, and its
// settings dialog showing what the instrument accepted.

#include "DialogMessageReader.h"
#include "DialogTestSupport.h"

#include "base/QKExpertKeySequence.h"
#include "controlling/QKClock105.h"
#include "edits/QKClockEdit.h"
#include "edits/QKTovrEdit.h"
#include "manual/QKfo157Controlling.h"
#include "programs/QKProgramComponents.h"
#include "programs/QKSamplerSupport.h"
#include "samplers/QKDepthProgram129.h"
#include "samplers/QKSamplerSettings162.h"
#include "samplers/QKTovrPrograms.h"
#include "samplers/QKfo129Controlling.h"
#include "samplers/QKfo152Controlling.h"
#include "samplers/QKfo153Controlling.h"
#include "samplers/QKfo160Controlling.h"
#include "samplers/QKfo162Controlling.h"
#include "samplers/QKfoTovrPressureProgram.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace {

constexpr quint8 rcParameter = cmdGetParameter + 1;
constexpr quint8 rcSetParameter = cmdSetParameter + 1;
constexpr quint8 rcSetting = cmdGetSamplerSetting + 1;

QByteArray Args(std::initializer_list<int> Bytes)
{
    QByteArray B;
    for (int V : Bytes)
        B.append(char(V));
    return B;
}

class SamplerDialogs : public DialogTest
{
  protected:
    SamplerDialogs() { Device.Connected = true; }
    ~SamplerDialogs() override
    {
        // The dialogs go with their components, before the device.
        Comps.clear();
        Drain();
    }
    // The instrument's one answer to Payload from now on.
    void Reply(const QByteArray& Payload, const QByteArray& Answer, int Result = 1)
    {
        Device.Script.erase(Payload);
        Device.Answer(Payload, Answer, Result);
    }
    template <class T> T& Add()
    {
        auto C = Make<T>();
        T& Ref = *C;
        Comps.push_back(std::move(C));
        return Ref;
    }
    QString Text(QWidget* D, const char* Label) { return D->findChild<QLabel*>(Label)->text(); }

    // --- the water sampler ---
    TQK129& Hub(quint16 FillTime = 100)
    {
        Reply(InfoQuery(129), InfoReply(129, WordToBE(FillTime)));
        TQK129& H = Add<TQK129>();
        H.SetSamplerEmpty(true);
        return H;
    }
    void AnswerDepthState(quint8 State, float Start, float End)
    {
        Reply(CompPayload(129, cmdGetState), CompPayload(129, rcState, Args({State})));
        Reply(CompPayload(129, cmdGetParameter, Args({0})),
              CompPayload(129, rcParameter, Args({0})) + SingleToBE(Start));
        Reply(CompPayload(129, cmdGetParameter, Args({1})),
              CompPayload(129, rcParameter, Args({1})) + SingleToBE(End));
    }
    QByteArray SetPressure(quint16 Type, int Index, float V)
    {
        return CompPayload(Type, cmdSetParameter, Args({Index})) + SingleToBE(V);
    }
    QByteArray PressureEcho(quint16 Type, int Index, float V)
    {
        return CompPayload(Type, rcSetParameter, Args({Index})) + SingleToBE(V);
    }

    // --- the injection sampler ---
    TQK162& Settings(quint8 Mode, std::array<float, 13> Values)
    {
        for (int I = 0; I < 13; ++I)
            Reply(CompPayload(162, cmdGetSamplerSetting, Args({I})),
                  CompPayload(162, rcSetting, Args({I})) + SingleToBE(Values[size_t(I)]));
        Reply(CompPayload(162, cmdGetState), CompPayload(162, rcState, Args({Mode})));
        return Add<TQK162>();
    }
    static std::array<float, 13> DemoSettings()
    {
        // full step, single volume, steps, sampler volume, max injection, wait,
        // safety pressure, power off, valve wait, ratio, residual, init pressure, anoxic
        return {0.5f, 10.0f, 100, 1000, 200, 5, 300.0f, 2, 3, 10.0f, 20, 150.0f, 0};
    }

    std::vector<std::unique_ptr<TQKDevComp>> Comps;
    QStringList Messages;
    TDialogMessageReader DialogMessages{Messages};
};

TEST_F(SamplerDialogs, DepthProgrammeIsReadWhenOpenedAndShowsItsErrors)
{
    TQKTest110 Pressure(Device);
    Pressure.FullScale[0] = 500;
    Device.Pressure = &Pressure;
    TQK129& H = Hub();
    // Program running, v_max exceeded, battery discharged.
    AnswerDepthState(0x0B, 10, 110);
    auto* D = Open<TQKfo129Controlling>(H);
    ASSERT_NE(D, nullptr);
    EXPECT_EQ(D->edCal0->AsDouble(), 10.0);
    EXPECT_EQ(D->edCal1->AsDouble(), 110.0);
    EXPECT_EQ(Text(D, "laRaw1"), "1.02");
    EXPECT_EQ(D->laActiveInactive->text(), "ACTIVE");
    EXPECT_EQ(D->buProgOnOff->text(), "Deactivate");
    EXPECT_EQ(D->laErrors->text(), "v_max exceeded\nbattery discharged");
    EXPECT_EQ(D->paErrors->height(), TQKMissionForm::ErrorPanelHeight + TQKMissionForm::ErrorLineHeight);
    EXPECT_FALSE(Device.IsBusy);

    // The hub re-reads the errors after a mission; unanswered they are unknown.
    H.Selected = true;
    Reply(CompPayload(129, cmdGetState), {}, 5);
    H.ReadErrors();
    EXPECT_TRUE(D->laErrors->text().startsWith("errors unknown")) << D->laErrors->text().toStdString();
    Reply(CompPayload(129, cmdGetState), CompPayload(129, rcState, Args({0})));
    H.ReadErrors();
    EXPECT_EQ(D->laErrors->text(), "operation ok");
    EXPECT_EQ(D->paErrors->height(), TQKMissionForm::ErrorPanelHeight);
}

TEST_F(SamplerDialogs, DepthProgrammeSendsOnlyChangedDepthsAndReportsOnlyFullSuccess)
{
    TQKTest110 Pressure(Device);
    Pressure.FullScale[0] = 500;
    Device.Pressure = &Pressure;
    TQK129& H = Hub();
    AnswerDepthState(0, 10, 110);
    auto* D = Open<TQKfo129Controlling>(H);
    ASSERT_NE(D, nullptr);
    TakeSent();

    // Nothing changed: nothing sent, still "Programming succeeded".
    D->buSendIt->click();
    EXPECT_TRUE(TakeSent().empty());
    EXPECT_EQ(Messages, QStringList{"Programming succeeded"});
    Messages.clear();

    // The start fails, the end is taken: no success message.
    Type(D->edCal0, "20");
    Type(D->edCal1, "220");
    Reply(SetPressure(129, 0, 20), {}, 3);
    Reply(SetPressure(129, 1, 220), PressureEcho(129, 1, 219.5f));
    D->buSendIt->click();
    EXPECT_EQ(TakeSent(), (std::vector<QByteArray>{SetPressure(129, 0, 20), SetPressure(129, 1, 220)}));
    EXPECT_TRUE(Messages.isEmpty());
    EXPECT_EQ(H.EndPressure, 219.5f) << "the echoed value is kept";
    EXPECT_EQ(D->edCal1->AsDouble(), 219.5);
    EXPECT_EQ(Text(D, "laRaw1"), "2.14") << "from the kept start and the echoed end";
    EXPECT_FALSE(Device.IsBusy);
    EXPECT_EQ(Device.Restarts, 0) << "the depth programme is no configuration change";

    // An end beyond the sensor's range is clamped on leaving the edit; a
    // start above the end raises the end.
    Type(D->edCal1, "900");
    D->edCal1Exit();
    EXPECT_EQ(D->edCal1->AsDouble(), 500.0);
    Type(D->edCal0, "300");
    Type(D->edCal1, "100");
    D->edCal0Exit();
    EXPECT_EQ(D->edCal1->AsDouble(), 300.0);
}

TEST_F(SamplerDialogs, DepthsInMetresAreSentInDbarAndWithoutPressureSensorNothingIsSent)
{
    TQKTest110 Pressure(Device);
    Pressure.FullScale[0] = 500;
    Device.Pressure = &Pressure;
    TQK129& H = Hub();
    AnswerDepthState(0, 100, 200);
    auto* D = Open<TQKfo129Controlling>(H);
    ASSERT_NE(D, nullptr);
    D->ChangeUnit(true);
    EXPECT_EQ(D->laPhysUnit1->text(), "[m] (limnology)");
    EXPECT_NEAR(D->edCal0->AsDouble(), 101.9716, 1e-4);
    TakeSent();
    Type(D->edCal1, "203.9432");
    const float Dbar = float(203.9432 / 1.019716);
    Reply(SetPressure(129, 1, Dbar), PressureEcho(129, 1, Dbar));
    D->buSendIt->click();
    EXPECT_EQ(TakeSent(), std::vector<QByteArray>{SetPressure(129, 1, Dbar)});
    D->ChangeUnit(false);
    EXPECT_NEAR(D->edCal1->AsDouble(), 200.0, 1e-3);

    // No pressure sensor: the full scale is 0, the edits are clamped to it.
    Device.Pressure = nullptr;
    Open(Add<TQK152>());
    AnswerDepthState(0, 0, 0);
    auto* Bare = Open<TQKfo129Controlling>(H);
    ASSERT_NE(Bare, nullptr);
    EXPECT_EQ(Bare->MaxDepth, 0.0);
    Type(Bare->edCal1, "50");
    Bare->edCal1Exit();
    EXPECT_EQ(Bare->edCal1->AsDouble(), 0.0);
    TakeSent();
    Type(Bare->edCal1, "50");
    Bare->buSendIt->click();
    EXPECT_TRUE(TakeSent().empty());
}

TEST_F(SamplerDialogs, ProgrammeButtonFollowsTheHubAndSwitchesWithBusySet)
{
    TQK129& H = Hub();
    TQK152& Spot = Add<TQK152>();
    Spot.SetLink(TCompLink::DepthProgram, &H);
    H.SetLink(TCompLink::SpotSample, &Spot);
    auto* D = Open<TQKfo152Controlling>(Spot);
    ASSERT_NE(D, nullptr);
    Spot.Selected = true;
    EXPECT_EQ(D->laErrors->text(), "operation ok");
    // The hub starts as active until a frame says otherwise.
    EXPECT_EQ(D->laActiveInactive->text(), "ACTIVE");

    // Not empty and inactive: no start. Filling: no switch at all.
    Reply(CompPayload(129, cmdProgramStop), CompPayload(129, cmdProgramStop + 1));
    D->buProgOnOffClick();
    EXPECT_EQ(D->laActiveInactive->text(), "INACTIVE");
    EXPECT_FALSE(D->buProgOnOff->isEnabled()) << "a switch is under way until a frame settles it";
    H.HandleStatus(Frame(0, {}));
    D->ChangeButtons();
    EXPECT_TRUE(D->buProgOnOff->isEnabled());
    H.SetSamplerEmpty(false);
    D->ChangeButtons();
    EXPECT_FALSE(D->buProgOnOff->isEnabled());
    H.SetSamplerEmpty(true);
    H.SetFillingBusy(true);
    D->ChangeButtons();
    EXPECT_FALSE(D->buProgOnOff->isEnabled());
    H.SetFillingBusy(false);
    D->ChangeButtons();

    TakeSent();
    Reply(CompPayload(129, cmdProgramStart), CompPayload(129, cmdProgramStart + 1));
    D->buProgOnOff->click();
    EXPECT_EQ(TakeSent(), std::vector<QByteArray>{CompPayload(129, cmdProgramStart)});
    EXPECT_EQ(D->laActiveInactive->text(), "ACTIVE");
    EXPECT_FALSE(Device.IsBusy);

    // Offline the button stays off.
    Device.Connected = false;
    D->BuEnabled(true);
    EXPECT_FALSE(D->buProgOnOff->isEnabled());
}

TEST_F(SamplerDialogs, TimeProgrammeReadsAndSendsItsTimesAndIsAConfigurationChange)
{
    TQK129& H = Hub();
    TQK153& Time = Add<TQK153>();
    Time.SetLink(TCompLink::DepthProgram, &H);
    // 12:34 start (BCD), 2 h 5 min runtime (plain).
    Reply(CompPayload(153, cmdGetParameter, Args({0})),
          CompPayload(153, rcParameter, Args({0, 0x12, 0x34, 2, 5})));
    auto* D = Open<TQKfo153Controlling>(Time);
    ASSERT_NE(D, nullptr);
    EXPECT_EQ(D->edStartTime->text(), "12:34");
    EXPECT_EQ(D->edDauer->text(), "02 | 05");
    TakeSent();
    D->edStartTime->SetAsDateTime(EncodeTime(7, 45, 0, 0));
    const QByteArray Set = CompPayload(153, cmdSetParameter, Args({0, 0x07, 0x45, 2, 5}));
    Reply(Set, CompPayload(153, rcSetParameter, Args({0, 0x07, 0x45, 2, 5})));
    D->buSendIt->click();
    EXPECT_EQ(TakeSent(), std::vector<QByteArray>{Set});
    EXPECT_EQ(Device.Restarts, 1);
    EXPECT_EQ(Messages, QStringList{"Programming succeeded"});
    QString V;
    D->GetScheduleData("Data2", 0, V);
    EXPECT_EQ(V, "07:45");
    D->GetScheduleData("CompName", 0, V);
    EXPECT_EQ(V, "TIME PROGRAMMING FOR ZOV");
}

TEST_F(SamplerDialogs, OfflineTimeProgrammeKeepsItsEditsButNoButton)
{
    Device.Connected = false;
    TQK153& Time = Add<TQK153>();
    auto* D = Open<TQKfo153Controlling>(Time);
    ASSERT_NE(D, nullptr);
    EXPECT_TRUE(D->edStartTime->isEnabled());
    EXPECT_FALSE(D->buSendIt->isEnabled());
    EXPECT_FALSE(D->buProgOnOff->isEnabled());
    EXPECT_TRUE(TakeSent().empty());
    EXPECT_TRUE(D->findChild<QLabel*>("laRaw1")->isHidden()) << "no clock, no unit time";

    // Once a clock is linked the unit time ticks, offline too.
    TQK105::SetNowSource([] { return EncodeDate(2026, 12, 16) + EncodeTime(9, 30, 5, 0); });
    TQK105& Clock = Add<TQK105>();
    Time.SetLink(TCompLink::Clock, &Clock);
    D->Timer1Timer();
    EXPECT_FALSE(D->findChild<QLabel*>("laRaw1")->isHidden());
    EXPECT_EQ(Text(D, "laRaw1"), "12-16-2026      09 : 30 : 05");
    TQK105::SetNowSource({});
}

TEST_F(SamplerDialogs, InjectionProgrammesFollowTheStatusFlagsAndTheSamplerMode)
{
    TQK162& S = Settings(0x0C, DemoSettings());
    Reply(CompPayload(159, cmdGetParameter, Args({0})),
          CompPayload(159, rcParameter, Args({0})) + SingleToBE(25.0f));
    TQK159& Depth = Add<TQK159>();
    Depth.SetLink(TCompLink::SamplerSettings, &S);
    auto* D = Open<TQKfo159Controlling>(Depth);
    ASSERT_NE(D, nullptr);
    EXPECT_EQ(D->edCal0->AsDouble(), 25.0);
    EXPECT_EQ(D->laErrors->text(), "Operation Failed\nBattery Discharged");
    EXPECT_EQ(D->laRaw3->text(), "No Flushing Cycle");
    EXPECT_EQ(D->laInjRatio->text(), QLocale().toString(10.0, 'f', 1));
    EXPECT_TRUE(D->buSendIt->isEnabled());
    EXPECT_TRUE(D->buProgOnOff->isEnabled());

    // The programme runs: no sending; a motor runs: no switching.
    D->StatusChanged(sfSamplerActive);
    EXPECT_EQ(D->laActiveInactive->text(), "ACTIVE");
    EXPECT_FALSE(D->buSendIt->isEnabled());
    EXPECT_TRUE(D->buProgOnOff->isEnabled());
    D->StatusChanged(sfSamplerActive | sfTripMotor);
    EXPECT_FALSE(D->buProgOnOff->isEnabled());
    D->BuEnabled(true);
    EXPECT_FALSE(D->buProgOnOff->isEnabled());
    D->StatusChanged(0);
    EXPECT_TRUE(D->buSendIt->isEnabled());

    // The interval programme: its own address, the value echoed.
    Reply(CompPayload(161, cmdGetParameter, Args({0})),
          CompPayload(161, rcParameter, Args({0})) + SingleToBE(5.0f));
    TQK161& Motion = Add<TQK161>();
    auto* M = Open<TQKfo161Controlling>(Motion);
    ASSERT_NE(M, nullptr);
    EXPECT_EQ(M->laRaw3->text(), "No Flushing Cycle") << "without settings: the form's own texts";
    EXPECT_EQ(M->laErrors->text(), "");
    TakeSent();
    Type(M->edCal0, "0");
    M->buSendIt->click();
    EXPECT_EQ(TakeSent(), std::vector<QByteArray>{SetPressure(161, 0, 0)});
    EXPECT_TRUE(Messages.isEmpty()) << "an unanswered send";
    Reply(SetPressure(161, 0, 0), PressureEcho(161, 0, 0.5f));
    Type(M->edCal0, "0");
    M->buSendIt->click();
    EXPECT_EQ(Motion.PressureInterval, 0.5f);
    EXPECT_EQ(Messages, QStringList{"Programming succeeded"});
    QString V;
    M->GetScheduleData("Data1", 0, V);
    EXPECT_EQ(V, "Pressure Interval");
}

TEST_F(SamplerDialogs, InjectionTimeProgrammeHidesTheFlushingStartWithoutEarlyFlushing)
{
    const struct
    {
        quint8 Mode;
        bool FlushingShown;
        size_t Rows;
    } Cases[] = {{0x20, false, 1}, {0x40, false, 1}, {0x42, true, 2}, {0x22, false, 1}};
    for (const auto& C : Cases) {
        TQK162& S = Settings(C.Mode, DemoSettings());
        TQK160& Time = Add<TQK160>();
        Time.SetLink(TCompLink::SamplerSettings, &S);
        auto* D = Open<TQKfo160Controlling>(Time);
        ASSERT_NE(D, nullptr);
        EXPECT_EQ(!D->paStartDepth->isHidden(), C.FlushingShown) << int(C.Mode);
        QString V;
        D->GetScheduleData("Data1", int(C.Rows) - 1, V);
        EXPECT_EQ(V, "Time Injection") << int(C.Mode);
        D->GetScheduleData("Data1", int(C.Rows), V = "unchanged");
        EXPECT_EQ(V, "unchanged");
    }

    // Only the changed time is sent, minutes first in BCD.
    TQK160& Time = Add<TQK160>();
    auto* D = Open<TQKfo160Controlling>(Time);
    ASSERT_NE(D, nullptr);
    TakeSent();
    D->edStartTime2->SetAsDateTime(EncodeTime(13, 45, 0, 0));
    const QByteArray Set = CompPayload(160, cmdSetParameter, Args({1, 0x45, 0x13}));
    Reply(Set, CompPayload(160, rcSetParameter, Args({1, 0x45, 0x13})));
    D->buSendIt->click();
    EXPECT_EQ(TakeSent(), std::vector<QByteArray>{Set});
    EXPECT_EQ(Time.StartTime2, EncodeTime(13, 45, 0, 0));
    EXPECT_EQ(Messages, QStringList{"Programming succeeded"});
}

TEST_F(SamplerDialogs, FlushingModeShowsWhatTheInstrumentAccepted)
{
    TQK162& S = Settings(0x20, DemoSettings());
    auto* D = Open<TQKfo162Controlling>(S);
    ASSERT_NE(D, nullptr);
    EXPECT_TRUE(D->rbNoFlushingCycle->isChecked());
    EXPECT_TRUE(D->Panel1->isHidden());
    EXPECT_EQ(D->Label36->text(), "120 ml") << "10 % of 1000 ml and the residual 20 ml";
    TakeSent();

    // Accepted: the instrument's byte is kept.
    const QByteArray Single = CompPayload(162, cmdSetState, Args({0x40}));
    Reply(Single, CompPayload(162, rcState, Args({0x40})));
    D->rbFlushingCyclewithSingleVolume->click();
    EXPECT_EQ(TakeSent(), std::vector<QByteArray>{Single});
    EXPECT_EQ(S.SamplerMode, 0x40);
    EXPECT_FALSE(D->Panel1->isHidden());
    EXPECT_EQ(D->Label36->text(), "130 ml");
    EXPECT_FALSE(Device.IsBusy);

    // Refused: the choice is taken back.
    Reply(CompPayload(162, cmdSetState, Args({0x80})), {}, 4);
    D->rbFlushingCyclewithDoubleVolume->click();
    EXPECT_TRUE(D->rbFlushingCyclewithSingleVolume->isChecked());
    EXPECT_EQ(D->ModeByte, 0x40);
    Reply(CompPayload(162, cmdSetState, Args({0x42})), {}, 4);
    D->cbEarlyFlushingCycle->click();
    EXPECT_FALSE(D->cbEarlyFlushingCycle->isChecked());
    EXPECT_EQ(Device.Restarts, 0);

    // Offline every sending control is off.
    Device.Connected = false;
    D->BuEnabled(true);
    for (QWidget* W : std::initializer_list<QWidget*>{D->buSendItHW, D->buSendItSP, D->rbNoFlushingCycle,
                                                      D->cbEarlyFlushingCycle, D->cbAnoxicEnv})
        EXPECT_FALSE(W->isEnabled()) << W->objectName().toStdString();
    EXPECT_TRUE(D->edCal[9]->isEnabled()) << "the edits stay editable";
}

TEST_F(SamplerDialogs, AnoxicSettingRevertsWhenRefusedAndNotifiesOnlyWhenAccepted)
{
    TQK162& S = Settings(0x40, DemoSettings());
    auto* D = Open<TQKfo162Controlling>(S);
    ASSERT_NE(D, nullptr);
    const QByteArray On = CompPayload(162, cmdSetSamplerSetting, Args({12})) + SingleToBE(1.0f);
    Reply(On, {}, 5);
    D->cbAnoxicEnv->click();
    EXPECT_FALSE(D->cbAnoxicEnv->isChecked());
    EXPECT_EQ(Device.Restarts, 0);
    Reply(On, CompPayload(162, rcSetting + 2, Args({12})) + SingleToBE(1.0f));
    D->cbAnoxicEnv->click();
    EXPECT_TRUE(D->cbAnoxicEnv->isChecked());
    EXPECT_EQ(S.Coefficients[12], 1.0f);
    EXPECT_EQ(Device.Restarts, 1);
}

TEST_F(SamplerDialogs, SettingsSendOnlyChangedValuesAndNoPressureLimitOfZero)
{
    TQK162& S = Settings(0x40, DemoSettings());
    auto* D = Open<TQKfo162Controlling>(S);
    ASSERT_NE(D, nullptr);
    // No pressure sensor: the instrument's pressures stay as they are.
    EXPECT_EQ(D->edCal[6]->AsDouble(), 300.0);
    EXPECT_EQ(D->edCal[11]->AsDouble(), 150.0);
    EXPECT_FALSE(D->edCal[0]->isEnabled()) << "an expert setting";
    D->ExpertKeys->ShowMessage = [](const QString&) {};
    D->ExpertKeys->KeyDown(TQKfo157Controlling::ExpertKey1, Qt::ControlModifier);
    D->ExpertKeys->KeyDown(TQKfo157Controlling::ExpertKey2, Qt::ControlModifier);
    EXPECT_TRUE(D->edCal[0]->isEnabled());

    TakeSent();
    D->buSendItHW->click();
    D->buSendItSP->click();
    EXPECT_TRUE(TakeSent().empty()) << "nothing changed, nothing sent";

    Type(D->edCal[5], "7");
    Type(D->edCal[7], "99"); // above its maximum of 10
    const QByteArray Wait = CompPayload(162, cmdSetSamplerSetting, Args({5})) + SingleToBE(7.0f);
    const QByteArray Off = CompPayload(162, cmdSetSamplerSetting, Args({7})) + SingleToBE(10.0f);
    Reply(Wait, CompPayload(162, rcSetting + 2, Args({5})) + SingleToBE(7.0f));
    Reply(Off, {}, 3);
    D->buSendItHW->click();
    EXPECT_EQ(TakeSent(), (std::vector<QByteArray>{Wait, Off}));
    EXPECT_EQ(S.Coefficients[5], 7.0f);
    EXPECT_EQ(S.Coefficients[7], 2.0f) << "a refused setting keeps the instrument's value";
    EXPECT_EQ(Device.Restarts, 1);

    // While the programme runs nothing can be sent.
    D->StatusChanged(sfSamplerActive);
    EXPECT_FALSE(D->buSendItSP->isEnabled());
    D->BuEnabled(true);
    EXPECT_FALSE(D->buSendItSP->isEnabled());
    D->StatusChanged(0);
    EXPECT_TRUE(D->buSendItSP->isEnabled());
}

TEST_F(SamplerDialogs, SettingsPressuresAreLimitedByThePressureSensor)
{
    TQK162& S = Settings(0x40, DemoSettings());
    TQKTest110 Pressure(Device);
    Pressure.FullScale[0] = 200;
    S.SetLink(TCompLink::Pressure, &Pressure);
    auto* D = Open<TQKfo162Controlling>(S);
    ASSERT_NE(D, nullptr);
    EXPECT_EQ(D->edCal[6]->Max(), 200.0);
    Type(D->edCal[11], "250");
    EXPECT_EQ(D->edCal[11]->AsDouble(), 200.0);
}

} // namespace
