// A sampler mission as an operator programmes it: the real main window runs
// the injection sampler's demo simulation, controlling mode is entered, the
// time programme's row opens its dialog, the injection time is sent to the
// simulated instrument and the programme is started and stopped again, the
// dialog following the instrument's status flags.

#include "../device/SimTestFiles.h"

#include "DialogsMainWindowFixture.h"

#include "comp/QKDevCompControlling.h"
#include "comp/QKDevCompControllingGroup.h"
#include "edits/QKClockEdit.h"
#include "edits/QKDoubleEdit.h"
#include "programs/QKSamplerSupport.h"
#include "samplers/QKDepthProgram129.h"
#include "samplers/QKTovrPrograms.h"
#include "samplers/QKfo129Controlling.h"
#include "samplers/QKfo160Controlling.h"
#include "samplers/QKfoTovrPressureProgram.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

const QString DemoName = QStringLiteral("SIM_TOVR 1503.qks");

// Two instruments serve these tests: the demo named to the base, entered through
// StartInControllingMode, and a water sampler whose file OpenWaterSamplerDepthDialog builds in
// memory. What a send achieved is judged three ways: by the text collected in Messages, by the
// component's own fields and by the dialog's labels and buttons.
class SamplerMissionMainWindow : public TDialogsMainWindowFixture
{
  protected:
    SamplerMissionMainWindow() : TDialogsMainWindowFixture({DemoName}) {}
    TDialogMessageReader DialogMessages{Messages};

    // A simulated water sampler: filling, the depth programme and its
    // selector, with or without a pressure sensor; its depth dialog opened
    // in controlling mode.
    TQKfo129Controlling* OpenWaterSamplerDepthDialog(bool WithPressure)
    {
        const QByteArray Pressure = QByteArray::fromHex("0608") + SingleToBE(500.0f);
        TSimFileBuilder B(10, 42);
        // The two variants differ in this component and in the filling's position byte. With the
        // sensor, the pressure takes 0x06 and the filling moves up by four to 0x0a; the two must
        // be changed together.
        if (WithPressure)
            B.Comp(106, Pressure);
        // The filling's data follow the pressure's, or come first.
        const QByteArray FillingPos = QByteArray::fromHex(WithPressure ? "0a" : "06");
        // The three words in component 148's data are the type numbers 129, 152 and 153, the same
        // ones entered with Listed. A number changed in one place has to be changed in the other.
        const QByteArray File = B.Comp(130, FillingPos + WordToBE(100) + QByteArray(1, 5))
                                    .Listed(129)
                                    .Comp(148, WordToBE(129) + WordToBE(152) + WordToBE(153))
                                    .Listed(152)
                                    .Listed(153)
                                    .Bytes();
        StartSimulated("ZOV 42", File);
        // EXPECT and not ASSERT, because a fatal googletest assertion needs a function returning
        // void. Failures are therefore recorded here and the caller has to stop on a null result
        // itself.
        EXPECT_TRUE(Device().DeviceConnected) << Messages.join('|').toStdString();
        auto* Hub = dynamic_cast<TQK129*>(Component(129));
        EXPECT_NE(Hub, nullptr) << Messages.join('|').toStdString();
        if (!Hub)
            return nullptr;
        Hub->NameButtonClick();
        // The event loop has to run for a while before the form is looked up and expected to be
        // visible.
        QTest::qWait(200);
        auto* D = dynamic_cast<TQKfo129Controlling*>(Hub->ControllingForm);
        EXPECT_TRUE(D && D->isVisible());
        return D;
    }
    // Puts both depths in as a user would. selectAll makes the typed text replace the old value,
    // and the moves of focus make each edit lose it in turn, the second to the send button.
    // Nothing is sent yet: the caller clicks, and can look at the edits before that.
    void TypeDepths(TQKfo129Controlling& D, const char* Start, const char* End)
    {
        D.edCal0->setFocus();
        D.edCal0->selectAll();
        QTest::keyClicks(D.edCal0, Start);
        D.edCal1->setFocus();
        D.edCal1->selectAll();
        QTest::keyClicks(D.edCal1, End);
        D.buSendIt->setFocus();
    }
};

TEST_F(SamplerMissionMainWindow, ATimeMissionIsProgrammedAndStartedOnTheSamplerDemo)
{
    // A fatal failure inside the helper would merely return from the helper; the macro ends the
    // test as well.
    ASSERT_NO_FATAL_FAILURE(StartInControllingMode("TOVR 1503"));

    auto* Time = dynamic_cast<TQK160*>(Component(160));
    ASSERT_NE(Time, nullptr) << "the demo has the time programme";
    ASSERT_NE(Time->SamplerSettingsComp(), nullptr);
    Time->NameButtonClick();
    QTest::qWait(100);
    auto* D = dynamic_cast<TQKfo160Controlling*>(Time->ControllingForm);
    ASSERT_NE(D, nullptr);
    ASSERT_TRUE(D->isVisible());
    EXPECT_EQ(D->laActiveInactive->text(), "INACTIVE");
    ASSERT_TRUE(D->buSendIt->isEnabled());

    D->edStartTime2->setFocus();
    // With the cursor at the front the four digits fill the field around its colon, so 1430 reads
    // 14:30. From another position they would land elsewhere.
    D->edStartTime2->setCursorPosition(0);
    QTest::keyClicks(D->edStartTime2, "1430");
    EXPECT_EQ(D->edStartTime2->text().toStdString(), "14:30");
    // The checks follow the click without a wait, so the whole exchange with the simulator has to
    // be finished, and the device no longer busy, when click() returns.
    D->buSendIt->click();
    EXPECT_TRUE(Messages.contains("Programming succeeded")) << Messages.join("|").toStdString();
    EXPECT_EQ(Time->StartTime2, EncodeTime(14, 30, 0, 0)) << "as the simulator echoed it";
    EXPECT_FALSE(Device().Busy);

    // The schedule exported through the device's list writer.
    const QString Export = Dir.filePath("mission");
    // Stands in for the file dialog, which would otherwise hold up the test. The path is given
    // without a suffix and the file is then looked for with ".txt" added. The lambda refers to the
    // local Export, so it must not be called after this test body ends.
    D->ChooseExportFile = [&](const QString&, const QString&) { return Export; };
    D->buExportSchedule->click();
    QFile F(Export + ".txt");
    ASSERT_TRUE(F.open(QIODevice::ReadOnly));
    // Splitting at the line breaks leaves an empty last element, which proves that the final line
    // is terminated too. The 14:30 is the time sent above.
    EXPECT_EQ(QString::fromLatin1(F.readAll()).split("\r\n"),
              (QStringList{"Tovrindal SIM_TOVR IdentNo.: 1503 TIME PROGRAMMING FOR TOVR", "",
                           "Start Time Flushing \t00:00", "Time Injection \t14:30", ""}));

    // The button is enabled some time after the programming, not by the click itself, hence a wait
    // with a limit of 20 s. The same goes for the label, which changes after the button is
    // pressed.
    ASSERT_TRUE(QTest::qWaitFor([&] { return D->buProgOnOff->isEnabled(); }, 20000));
    D->buProgOnOff->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return D->laActiveInactive->text() == "ACTIVE"; }, 20000));
    EXPECT_TRUE(Device().StatusFlags & sfSamplerActive);
    EXPECT_FALSE(D->buSendIt->isEnabled()) << "a running programme is not changed";
    EXPECT_EQ(D->buProgOnOff->text(), "Deactivate");

    // The same button switches both ways. Once the label is back at INACTIVE, sending must be
    // possible again.
    D->buProgOnOff->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return D->laActiveInactive->text() == "INACTIVE"; }, 20000));
    EXPECT_TRUE(D->buSendIt->isEnabled());
    Main->acStopSession->trigger();
    Main->acCloseFile->trigger();
}

// The injection sampler's demo has no pressure sensor: the programme
// pressures have no full scale to be held to, and go out as typed.
TEST_F(SamplerMissionMainWindow, PressureProgrammesGoOutAsTypedWithoutAPressureSensor)
{
    ASSERT_NO_FATAL_FAILURE(StartInControllingMode("TOVR 1503"));
    ASSERT_EQ(Device().PressureComponent, nullptr) << "the demo has no pressure sensor";
    struct TCase
    {
        quint16 Type;
        // A function and not a value, since it has to be read after the send. The two components
        // also keep the pressure in different fields, InjectionPressure and PressureInterval.
        std::function<float()> Programmed;
    };
    const TCase Cases[] = {
        {159, [&] { return dynamic_cast<TQK159*>(Component(159))->InjectionPressure; }},
        {161, [&] { return dynamic_cast<TQK161*>(Component(161))->PressureInterval; }},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Type);
        auto* Program = dynamic_cast<TQKDevCompControlling*>(Component(C.Type));
        ASSERT_NE(Program, nullptr);
        Program->NameButtonClick();
        QTest::qWait(100);
        auto* D = dynamic_cast<TQKfoTovrPressureProgram*>(Program->ControllingForm);
        ASSERT_NE(D, nullptr);
        ASSERT_TRUE(D->buSendIt->isEnabled());
        // Without this the second case would find the success message of the first and pass even
        // if its own send failed.
        Messages.clear();
        D->edCal0->setFocus();
        D->edCal0->selectAll();
        QTest::keyClicks(D->edCal0, "55.5");
        // click() does not move the focus, so the edit is made to lose it here; any correction
        // made on leaving would show in the next check.
        D->buSendIt->setFocus();
        EXPECT_EQ(D->edCal0->text(), "55.5") << "kept when the edit is left";
        D->buSendIt->click();
        EXPECT_TRUE(Messages.contains("Programming succeeded")) << Messages.join("|").toStdString();
        // 55.5 has an exact binary form, so the float that went out and came back can be compared
        // for equality.
        EXPECT_EQ(C.Programmed(), 55.5f) << "as the simulated sampler echoed the frame";
        EXPECT_EQ(D->edCal0->text(), "55.5");
    }
}

TEST_F(SamplerMissionMainWindow, ADepthMissionIsProgrammedAndStartedOnASimulatedWaterSampler)
{
    TQKfo129Controlling* D = OpenWaterSamplerDepthDialog(true);
    ASSERT_NE(D, nullptr);
    auto* Hub = dynamic_cast<TQK129*>(Component(129));
    // The limit is the full scale of 500 given to the simulated pressure sensor. Both depths typed
    // below, 10 and 110, lie within it and go out unchanged.
    EXPECT_EQ(D->MaxDepth, 500.0);
    ASSERT_TRUE(D->buSendIt->isEnabled());
    TypeDepths(*D, "10", "110");
    D->buSendIt->click();
    EXPECT_TRUE(Messages.contains("Programming succeeded")) << Messages.join("|").toStdString();
    EXPECT_EQ(Hub->StartPressure, 10.0f);
    EXPECT_EQ(Hub->EndPressure, 110.0f);
    // The label is not the plain quotient: (110 - 10) dbar over 100 s is 1 dbar/s, and one dbar
    // corresponds to about 1.02 m of water.
    EXPECT_EQ(D->findChild<QLabel*>("laRaw1")->text(), "1.02") << "100 dbar over the simulated 100 s";

    ASSERT_TRUE(QTest::qWaitFor([&] { return D->buProgOnOff->isEnabled(); }, 20000));
    D->buProgOnOff->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return D->laActiveInactive->text() == "ACTIVE"; }, 20000));
    EXPECT_EQ(D->buProgOnOff->text(), "Deactivate");
    EXPECT_FALSE(Device().Busy);
    Main->acStopSession->trigger();
    Main->acCloseFile->trigger();
}

// Without a pressure sensor the sampler's depth is unknown: the depths are
// held at 0 and no programme goes out.
TEST_F(SamplerMissionMainWindow, NoDepthProgrammeGoesOutWithoutAPressureSensor)
{
    TQKfo129Controlling* D = OpenWaterSamplerDepthDialog(false);
    ASSERT_NE(D, nullptr);
    auto* Hub = dynamic_cast<TQK129*>(Component(129));
    // The premise of the test: with a limit of 0 the typed 10 and 110 are both brought down to 0.
    ASSERT_EQ(D->MaxDepth, 0.0);
    // What the sampler holds, as the dialog read it.
    const float Start = Hub->StartPressure, End = Hub->EndPressure;
    TypeDepths(*D, "10", "110");
    EXPECT_EQ(D->edCal0->AsDouble(), 0.0);
    EXPECT_EQ(D->edCal1->AsDouble(), 0.0);
    // Leaves just the messages of the click below, so a success reported earlier cannot be
    // mistaken for its result.
    Messages.clear();
    D->buSendIt->click();
    EXPECT_FALSE(Messages.contains("Programming succeeded")) << Messages.join("|").toStdString();
    EXPECT_EQ(Hub->StartPressure, Start) << "nothing sent";
    EXPECT_EQ(Hub->EndPressure, End);
}

} // namespace
