// A sampler mission as an operator programmes it: the real main window runs
// the injection sampler's demo simulation, controlling mode is entered, the
// time programme's row opens its dialog, the injection time is sent to the
// simulated instrument and the programme is started and stopped again, the
// dialog following the instrument's status flags.

#include "../device/SimTestFiles.h"

#include "DialogsMainWindowFixture.h"

#include "comp/QKDevCompControllingGroup.h"
#include "edits/QKClockEdit.h"
#include "edits/QKDoubleEdit.h"
#include "programs/QKSamplerSupport.h"
#include "samplers/QKDepthProgram129.h"
#include "samplers/QKTovrPrograms.h"
#include "samplers/QKfo129Controlling.h"
#include "samplers/QKfo160Controlling.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {

const QString DemoName = QStringLiteral("SIM_TOVR 1503.qks");

class SamplerMissionMainWindow : public TDialogsMainWindowFixture
{
  protected:
    SamplerMissionMainWindow() : TDialogsMainWindowFixture({DemoName}) {}
    TDialogMessageReader DialogMessages{Messages};
};

TEST_F(SamplerMissionMainWindow, ATimeMissionIsProgrammedAndStartedOnTheSamplerDemo)
{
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
    D->edStartTime2->setCursorPosition(0);
    QTest::keyClicks(D->edStartTime2, "1430");
    EXPECT_EQ(D->edStartTime2->text().toStdString(), "14:30");
    D->buSendIt->click();
    EXPECT_TRUE(Messages.contains("Programming succeeded")) << Messages.join("|").toStdString();
    EXPECT_EQ(Time->StartTime2, EncodeTime(14, 30, 0, 0)) << "as the simulator echoed it";
    EXPECT_FALSE(Device().Busy);

    // The schedule exported through the device's list writer.
    const QString Export = Dir.filePath("mission");
    D->ChooseExportFile = [&](const QString&, const QString&) { return Export; };
    D->buExportSchedule->click();
    QFile F(Export + ".txt");
    ASSERT_TRUE(F.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromLatin1(F.readAll()).split("\r\n"),
              (QStringList{"Tovrindal SIM_TOVR IdentNo.: 1503 TIME PROGRAMMING FOR TOVR", "",
                           "Start Time Flushing \t00:00", "Time Injection \t14:30", ""}));

    ASSERT_TRUE(QTest::qWaitFor([&] { return D->buProgOnOff->isEnabled(); }, 20000));
    D->buProgOnOff->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return D->laActiveInactive->text() == "ACTIVE"; }, 20000));
    EXPECT_TRUE(Device().StatusFlags & sfSamplerActive);
    EXPECT_FALSE(D->buSendIt->isEnabled()) << "a running programme is not changed";
    EXPECT_EQ(D->buProgOnOff->text(), "Deactivate");

    D->buProgOnOff->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return D->laActiveInactive->text() == "INACTIVE"; }, 20000));
    EXPECT_TRUE(D->buSendIt->isEnabled());
    Main->acStopSession->trigger();
    Main->acCloseFile->trigger();
}

TEST_F(SamplerMissionMainWindow, ADepthMissionIsProgrammedAndStartedOnASimulatedWaterSampler)
{
    // A water sampler: pressure, filling, the depth programme and its selector.
    const QByteArray Pressure = QByteArray::fromHex("0608") + SingleToBE(500.0f);
    const QByteArray File = TSimFileBuilder(10, 42)
                                .Comp(106, Pressure)
                                .Comp(130, QByteArray::fromHex("0a") + WordToBE(100) + QByteArray(1, 5))
                                .Listed(129)
                                .Comp(148, WordToBE(129) + WordToBE(152) + WordToBE(153))
                                .Listed(152)
                                .Listed(153)
                                .Bytes();
    QFile F(Data + "/Simulations/SIM_ZOV 42.qks");
    ASSERT_TRUE(F.open(QIODevice::WriteOnly));
    F.write(File);
    F.close();
    CreateMain();
    ASSERT_NO_FATAL_FAILURE(StartInControllingMode("ZOV 42"));

    auto* Hub = dynamic_cast<TQK129*>(Component(129));
    QStringList Types;
    for (TQKDevComp* C : Device().Components)
        Types << QString::number(C->CompType);
    ASSERT_NE(Hub, nullptr) << Types.join(' ').toStdString() << Messages.join('|').toStdString();
    Hub->NameButtonClick();
    QTest::qWait(200);
    auto* D = dynamic_cast<TQKfo129Controlling*>(Hub->ControllingForm);
    ASSERT_NE(D, nullptr);
    ASSERT_TRUE(D->isVisible());
    EXPECT_EQ(D->MaxDepth, 500.0);
    ASSERT_TRUE(D->buSendIt->isEnabled());
    D->edCal0->setFocus();
    D->edCal0->selectAll();
    QTest::keyClicks(D->edCal0, "10");
    D->edCal1->setFocus();
    D->edCal1->selectAll();
    QTest::keyClicks(D->edCal1, "110");
    D->buSendIt->setFocus();
    D->buSendIt->click();
    EXPECT_TRUE(Messages.contains("Programming succeeded")) << Messages.join("|").toStdString();
    EXPECT_EQ(Hub->StartPressure, 10.0f);
    EXPECT_EQ(Hub->EndPressure, 110.0f);
    EXPECT_EQ(D->findChild<QLabel*>("laRaw1")->text(), "1.02") << "100 dbar over the simulated 100 s";

    ASSERT_TRUE(QTest::qWaitFor([&] { return D->buProgOnOff->isEnabled(); }, 20000));
    D->buProgOnOff->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return D->laActiveInactive->text() == "ACTIVE"; }, 20000));
    EXPECT_EQ(D->buProgOnOff->text(), "Deactivate");
    EXPECT_FALSE(Device().Busy);
    Main->acStopSession->trigger();
    Main->acCloseFile->trigger();
}

} // namespace
