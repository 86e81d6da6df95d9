// A sampler mission as an operator programmes it: the real main window runs
// the injection sampler's demo simulation, controlling mode is entered, the
// time programme's row opens its dialog, the injection time is sent to the
// simulated instrument and the programme is started and stopped again, the
// dialog following the instrument's status flags.

#include "QKComponentTypes.h"
#include "QKDialogRegistrations.h"
#include "comp/QKComponentRegistry.h"
#include "comp/QKDevComp.h"
#include "edits/QKClockEdit.h"
#include "link/QKDeviceMessages.h"
#include "main/QKMainDevice.h"
#include "main/unMain.h"
#include "samplers/QKSamplerSupport.h"
#include "samplers/QKTovrPrograms.h"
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

class SamplerMissionMainWindow : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(Dir.isValid());
        const QString Data = Dir.path() + "/data";
        ASSERT_TRUE(QDir().mkpath(Data + "/Simulations"));
        ASSERT_TRUE(QFile::copy(QStringLiteral(VELMORA_SOURCE_DATA) + "/Simulations/" + DemoName,
                                Data + "/Simulations/" + DemoName));
        QKComponentRegistry::Clear();
        RegisterAllComponentTypes();
        RegisterControllingDialogs();
        TQKfoControlling::MessageHook = [this](QWidget*, const QString& T) { Messages << T; };
        Main = std::make_unique<TfoMain>(Dir.path(), Data);
        Main->Confirm = [](const QString&) { return true; };
        Main->ShowMessage = [this](const QString& T) { Messages << T; };
        QCoreApplication::sendPostedEvents(Main.get(), WM_DEFERRED_START);
        Main->show();
        QCoreApplication::processEvents();
    }
    void TearDown() override
    {
        Main.reset();
        TQKfoControlling::MessageHook = [](QWidget*, const QString&) {};
        QKComponentRegistry::Clear();
    }
    TQKMainDevice& Device() { return Main->Device(); }
    TQKDevComp* Component(quint16 Type)
    {
        for (TQKDevComp* C : Device().Components)
            if (C->CompType == Type)
                return C;
        return nullptr;
    }

    QTemporaryDir Dir;
    std::unique_ptr<TfoMain> Main;
    QStringList Messages;
};

TEST_F(SamplerMissionMainWindow, ATimeMissionIsProgrammedAndStartedOnTheSamplerDemo)
{
    ASSERT_FALSE(Main->mmSimulations->actions().isEmpty());
    Main->mmSimulations->actions().first()->trigger();
    ASSERT_TRUE(Device().DeviceConnected);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Device().SampleCount >= 2; }, 15000));
    ASSERT_TRUE(Main->acControllingMode->isEnabled());
    Main->acControllingMode->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return Device().ControllingMode; }, 5000));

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

    ASSERT_TRUE(QTest::qWaitFor([&] { return D->buProgOnOff->isEnabled(); }, 5000));
    D->buProgOnOff->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return D->laActiveInactive->text() == "ACTIVE"; }, 5000));
    EXPECT_TRUE(Device().StatusFlags & sfSamplerActive);
    EXPECT_FALSE(D->buSendIt->isEnabled()) << "a running programme is not changed";
    EXPECT_EQ(D->buProgOnOff->text(), "Deactivate");

    D->buProgOnOff->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return D->laActiveInactive->text() == "INACTIVE"; }, 5000));
    EXPECT_TRUE(D->buSendIt->isEnabled());
    Main->acStopSession->trigger();
    Main->acCloseFile->trigger();
}

} // namespace
