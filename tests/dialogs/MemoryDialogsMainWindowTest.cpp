// The memory dialog as an operator reaches it: the real main window runs the
// clock-and-memory demo, controlling mode is entered, the memory's dialog
// lists the files, reads them into offline logs with a progress bar, a read
// of the whole memory is cancelled from its button, and a written offline
// log opens in the main window.

#include "QKComponentTypes.h"
#include "QKDialogRegistrations.h"
#include "comp/QKComponentRegistry.h"
#include "comp/QKDevComp.h"
#include "files/QKLogNames.h"
#include "link/QKDeviceMessages.h"
#include "main/QKMainDevice.h"
#include "main/unMain.h"
#include "memories/QKfoDataMemory.h"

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

class MemoryDialogMainWindow : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(Dir.isValid());
        Data = Dir.path() + "/data";
        ASSERT_TRUE(QDir().mkpath(Data + "/Simulations"));
        ASSERT_TRUE(QFile::copy(QStringLiteral(VELMORA_SOURCE_DATA) + "/Simulations/SIM_WLM 2002.qks",
                                Data + "/Simulations/SIM_WLM 2002.qks"));
        QKComponentRegistry::Clear();
        RegisterAllComponentTypes();
        RegisterControllingDialogs();
        Main = std::make_unique<TfoMain>(Dir.path(), Data);
        Main->Confirm = [](const QString&) { return true; };
        Main->ShowMessage = [this](const QString& T) { Messages << T; };
        QCoreApplication::sendPostedEvents(Main.get(), WM_DEFERRED_START);
        Main->show();
        QCoreApplication::processEvents();
        // The dialog's questions are real message boxes: answered Yes.
        OnTick(Answers, [this] {
            auto* Box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!Box || Box == LastBox)
                return;
            LastBox = Box;
            Questions << Box->text();
            Box->button(QMessageBox::Yes)->click();
        });
        Answers.start(20);
    }
    void TearDown() override
    {
        Answers.stop();
        Main.reset();
        QKComponentRegistry::Clear();
    }
    static void OnTick(QTimer& T, std::function<void()> F) { QObject::connect(&T, &QTimer::timeout, F); }

    TQKDevComp* Component(quint16 Type)
    {
        for (TQKDevComp* C : Main->Device().Components)
            if (C->CompType == Type)
                return C;
        return nullptr;
    }
    QString OfflineFolder() const
    {
        return QKLogNames::OfflineFolder(Data, Main->Device().DeviceName, Main->Device().IdentNo);
    }
    QStringList OfflineLogs() const
    {
        return QDir(OfflineFolder()).entryList({"*.qkl"}, QDir::Files, QDir::Name);
    }

    QTemporaryDir Dir;
    QString Data;
    std::unique_ptr<TfoMain> Main;
    QTimer Answers;
    QPointer<QMessageBox> LastBox;
    QStringList Messages, Questions;
};

TEST_F(MemoryDialogMainWindow, ReadsTheFilesWithAProgressBarCancelsAWholeReadAndOpensAnOfflineLog)
{
    QAction* Sim = nullptr;
    for (QAction* A : Main->mmSimulations->actions())
        if (A->text().startsWith("WLM"))
            Sim = A;
    ASSERT_TRUE(Sim);
    Sim->trigger();
    TQKMainDevice& Device = Main->Device();
    ASSERT_TRUE(QTest::qWaitFor([&] { return Device.SampleCount >= 2; }, 15000));
    Main->acControllingMode->trigger();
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
    EXPECT_TRUE(Questions.contains("Are you sure to read the complete Memory\r\ninto one single File ???"));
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
    ASSERT_TRUE(QTest::qWaitFor([&] { return Device.LogFileName + ".qkl" == Logs[0]; }, 5000))
        << Messages.join('|').toStdString() << Device.LogFileName.toStdString();
    EXPECT_EQ(Device.SampleCount, int(FirstSize - quint32(HeaderBytes)) / RecordSize);
}

} // namespace
