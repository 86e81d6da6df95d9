// The memory dialog as an operator reaches it: the real main window runs the
// clock-and-memory demo, controlling mode is entered, the memory's dialog
// lists the files, reads them into offline logs with a progress bar, a read
// of the whole memory is cancelled from its button, and a written offline
// log opens in the main window.

#include "DialogsMainWindowFixture.h"

#include "core/QKIniFile.h"
#include "files/QKLogNames.h"
#include "memories/QKfoDataMemory.h"
#include "windows/QKfoAlarm.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

class MemoryDialogMainWindow : public TDialogsMainWindowFixture
{
  protected:
    MemoryDialogMainWindow() : TDialogsMainWindowFixture({"SIM_WLM 2002.qks"}) {}
    static void OnTick(QTimer& T, std::function<void()> F) { QObject::connect(&T, &QTimer::timeout, F); }

    QString OfflineFolder() const
    {
        return QKLogNames::OfflineFolder(Data, Main->Device().DeviceName, Main->Device().IdentNo);
    }
    QStringList OfflineLogs() const
    {
        return QDir(OfflineFolder()).entryList({"*.qkl"}, QDir::Files, QDir::Name);
    }

    // The dialog's questions are real message boxes: answered Yes.
    TMessageBoxReader Questions{QMessageBox::Yes};
};

TEST_F(MemoryDialogMainWindow, ReadsTheFilesWithAProgressBarCancelsAWholeReadAndOpensAnOfflineLog)
{
    // The low-battery alarm is on, with a limit below the instrument's battery.
    Main.reset();
    {
        TQKIniFile Ini(Data + "/Velmora3.INI");
        Ini.WriteBool("2002Battery", "DoAlarmLow", true);
        Ini.WriteFloat("2002Battery", "AlarmLow", 8.0);
    }
    CreateMain();
    ASSERT_NO_FATAL_FAILURE(StartInControllingMode("WLM"));
    TQKMainDevice& Device = Main->Device();
    QTest::qWait(100);

    TQKDevComp* Memory = Component(118);
    ASSERT_NE(Memory, nullptr);
    Memory->OpenControllingForm();
    QPointer<TQKfoDataMemory> D = dynamic_cast<TQKfoDataMemory*>(Memory->ControllingForm);
    ASSERT_TRUE(D);
    ASSERT_TRUE(QTest::qWaitFor([&] { return D->lvDir->topLevelItemCount() == 3; }, 10000))
        << Messages.join('|').toStdString();
    ASSERT_TRUE(D->buReadChecked->isEnabled());
    const int RecordSize = Device.RecordSize;
    const int HeaderBytes = D->Readout().HeaderBytes;
    const quint32 FirstSize = D->lvDir->topLevelItem(0)->text(1).toUInt();

    // The progress bar moves while the files are read; the window stays alive.
    int MaxProgress = 0, Samples = Device.SampleCount;
    QTimer Watch;
    OnTick(Watch, [&] { MaxProgress = qMax(MaxProgress, D->pb1->value()); });
    Watch.start(5);
    D->buReadChecked->click();
    Watch.stop();
    EXPECT_GT(MaxProgress, 0);
    EXPECT_GT(Device.SampleCount, Samples) << "data frames are processed between blocks";
    const QStringList Logs = OfflineLogs();
    ASSERT_EQ(Logs.size(), 3) << Messages.join('|').toStdString();
    for (int K = 0; K < 3; ++K)
        EXPECT_EQ(D->lvDir->topLevelItem(K)->checkState(0), Qt::Unchecked);
    EXPECT_EQ(D->buReadChecked->text(), "Read Selected Files");

    // "Cancel" from the read button once the read is under way.
    QTimer CancelClick;
    bool Clicked = false;
    OnTick(CancelClick, [&] {
        if (!Clicked && D->buReadData->text() == "Cancel" && D->pb1->value() >= 3) {
            Clicked = true;
            QTest::mouseClick(D->buReadData, Qt::LeftButton);
        }
    });
    CancelClick.start(5);
    QTest::mouseClick(D->buReadData, Qt::LeftButton);
    CancelClick.stop();
    EXPECT_TRUE(Clicked);
    EXPECT_TRUE(
        Questions.Texts.contains("Are you sure to read the complete Memory\r\ninto one single File ???"));
    EXPECT_EQ(OfflineLogs(), Logs) << "a cancelled read writes nothing";
    EXPECT_EQ(D->buReadData->text(), "Read complete Memory");
    EXPECT_TRUE(D->buReadData->isEnabled());
    EXPECT_FALSE(Device.Busy);

    // The first file's log opens like any other log.
    const QString First = OfflineFolder() + '/' + Logs[0];
    Main->acStopSession->trigger();
    Main->acCloseFile->trigger();
    QTest::qWait(100);
    ASSERT_TRUE(Main->acOpenFile->isEnabled());
    Main->ChooseOpenFile = [&](const QString&) { return First; };
    Main->acOpenFile->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return Device.LogFileName + ".qkl" == Logs[0]; }, 20000))
        << Messages.join('|').toStdString() << Device.LogFileName.toStdString();
    EXPECT_EQ(Device.SampleCount, int(FirstSize - quint32(HeaderBytes)) / RecordSize);
    // Memory records carry no battery voltage: 0 V from the first sample on is no fall.
    QStringList Alarms;
    for (const QAction* A : Main->mmAlarms->actions())
        Alarms << A->text();
    EXPECT_TRUE(Alarms.isEmpty()) << Alarms.join('|').toStdString();
    EXPECT_FALSE(Main->AlarmWindow->isVisible());
}

} // namespace
