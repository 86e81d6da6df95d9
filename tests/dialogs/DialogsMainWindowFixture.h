#pragma once
// The real main window for the dialog tests: a data folder with the demo
// simulations the test names (or the whole shipped data folder), the
// component types and controlling dialogs registered, the operator's answers
// to the window's questions scripted. The session ends as an operator ends it
// before the window goes.

#include "../ui/ReportFilesSupport.h"
#include "../ui/SimulationMenuSupport.h"

#include "DialogMessageReader.h"

#include "QKComponentTypes.h"
#include "QKDialogRegistrations.h"
#include "base/QKfoControlling.h"
#include "channels/QKBatteryComponent.h"
#include "comp/QKComponentRegistry.h"
#include "comp/QKDevComp.h"
#include "comp/QKDevCompButton.h"
#include "link/QKDeviceMessages.h"
#include "main/QKMainDevice.h"
#include "main/unMain.h"
#include "windows/QKfoComponents.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

// Notes the text of every message box that appears and answers it, as the
// operator reads and confirms it: with Answer's button, or accepted.
class TMessageBoxReader
{
  public:
    explicit TMessageBoxReader(QMessageBox::StandardButton Answer = QMessageBox::NoButton)
    {
        QObject::connect(&FTimer, &QTimer::timeout, [this, Answer] {
            for (QWidget* W : QApplication::topLevelWidgets())
                if (auto* B = qobject_cast<QMessageBox*>(W); B && B->isVisible() && B != FLast) {
                    FLast = B;
                    Texts << B->text();
                    if (QAbstractButton* Button = B->button(Answer))
                        Button->click();
                    else
                        B->accept();
                }
        });
        FTimer.start(20);
    }
    QStringList Texts;

  private:
    QTimer FTimer;
    QPointer<QMessageBox> FLast;
};

class TDialogsMainWindowFixture : public ::testing::Test
{
  protected:
    // Demos: the simulation files copied from the shipped data; none copies it all.
    explicit TDialogsMainWindowFixture(QStringList Demos = {}) : FDemos(std::move(Demos)) {}

    void SetUp() override
    {
        ASSERT_TRUE(Dir.isValid());
        Data = Dir.filePath("data");
        if (FDemos.isEmpty())
            CopyFolder(VELMORA_SOURCE_DATA, Data);
        ASSERT_TRUE(QDir().mkpath(Data + "/Simulations"));
        for (const QString& Demo : FDemos)
            ASSERT_TRUE(QFile::copy(QStringLiteral(VELMORA_SOURCE_DATA) + "/Simulations/" + Demo,
                                    Data + "/Simulations/" + Demo))
                << Demo.toStdString();
        QKComponentRegistry::Clear();
        RegisterAllComponentTypes();
        RegisterControllingDialogs();
        CreateMain();
    }
    void TearDown() override
    {
        if (Main) {
            Main->acStopSession->trigger();
            Main->acCloseFile->trigger();
        }
        Main.reset();
        QKComponentRegistry::Clear();
    }

    // A new main window on the data folder, as at a program start.
    void CreateMain()
    {
        Main.reset();
        Main = std::make_unique<TfoMain>(Dir.path(), Data);
        Main->Confirm = [](const QString&) { return true; };
        Main->ShowMessage = [this](const QString& T) { Messages << T; };
        QCoreApplication::sendPostedEvents(Main.get(), WM_DEFERRED_START);
        Main->show();
        QCoreApplication::processEvents();
    }

    TQKMainDevice& Device() { return Main->Device(); }
    TQKDevComp* Component(quint16 Type) { return Device().FindComponent(Type); }

    // The simulation of the Simulations menu whose name starts with Name,
    // until it streams in controlling mode.
    void StartInControllingMode(const QString& Name)
    {
        QAction* Sim = SimulationAction(*Main, Name);
        ASSERT_NE(Sim, nullptr) << Name.toStdString();
        Sim->trigger();
        ASSERT_TRUE(Device().DeviceConnected);
        ASSERT_TRUE(QTest::qWaitFor([&] { return Device().SampleCount >= 2; }, 15000));
        if (!Device().Views().ControllingMode)
            Main->acControllingMode->trigger();
        ASSERT_TRUE(QTest::qWaitFor([&] { return Device().Views().ControllingMode; }, 5000));
    }

    // The simulation file Name in the Simulations menu, in controlling mode.
    void StartSimulated(const QString& Name, const QByteArray& File)
    {
        QFile F(Data + "/Simulations/SIM_" + Name + ".qks");
        ASSERT_TRUE(F.open(QIODevice::WriteOnly));
        F.write(File);
        F.close();
        CreateMain();
        ASSERT_NO_FATAL_FAILURE(StartInControllingMode(Name));
    }

    // A left click on the row's name button, as the operator opens a dialog.
    void ClickRow(TQKDevComp& C)
    {
        QWidget* Rows = Main->ComponentsWindow->RowPanel();
        QTest::mouseClick(Rows, Qt::LeftButton, {}, C.BoundsRect().topLeft() + C.NameRect.center());
    }
    // The component's own dialog once it is shown and has done what it does
    // when opened; null when none came.
    TQKfoControlling* ShownDialogOf(TQKDevComp& C)
    {
        TQKfoControlling* D = nullptr;
        (void)QTest::qWaitFor(
            [&] {
                D = dynamic_cast<TQKfoControlling*>(C.ControllingForm);
                return D && D->isVisible() && !Device().Busy;
            },
            15000);
        return D && D->isVisible() ? D : nullptr;
    }

    // The dialog a click on C's row opens, once the instrument is free; null when none came.
    TQKfoControlling* OpenRowsDialog(TQKDevComp& C)
    {
        if (!QTest::qWaitFor([&] { return !Device().Busy; }, 15000))
            return nullptr;
        ClickRow(C);
        return ShownDialogOf(C);
    }
    // A row whose click opens a dialog: a shown row that is no command
    // button, the battery once it shows a level.
    static bool OpensADialog(TQKDevComp& C)
    {
        auto* Battery = dynamic_cast<TQK32767*>(&C);
        return C.Visible && !dynamic_cast<TQKDevCompButton*>(&C) && (!Battery || Battery->AkkuVisible);
    }

    // Every dialog the rows open, one after the other as the operator clicks
    // them, handed to Visit once it is shown and laid out.
    void ForEveryRowsDialog(const std::function<void(TQKfoControlling&)>& Visit)
    {
        const std::vector<TQKDevComp*> Components = Device().Components;
        int Dialogs = 0;
        for (TQKDevComp* C : Components) {
            if (!OpensADialog(*C))
                continue;
            TQKfoControlling* D = OpenRowsDialog(*C);
            ASSERT_NE(D, nullptr) << C->CompType << ": " << Messages.join('|').toStdString();
            ++Dialogs;
            // What it reads on opening is in, and laid out in the size it was given.
            QTest::qWait(100);
            SCOPED_TRACE(D->objectName().toStdString());
            Visit(*D);
        }
        EXPECT_GT(Dialogs, 0);
    }

    // The dialog a click on the row of Type opens, once it is shown and
    // Ready; null when it is not within ten seconds.
    template <class T> T* OpenFromRow(quint16 Type, const std::function<bool(T&)>& Ready)
    {
        TQKDevComp* C = Component(Type);
        if (!C)
            return nullptr;
        ClickRow(*C);
        T* D = nullptr;
        const bool Open = QTest::qWaitFor(
            [&] {
                D = dynamic_cast<T*>(C->ControllingForm);
                return D && D->isVisible() && Ready(*D);
            },
            10000);
        return Open ? D : nullptr;
    }
    // Runs Action; the first modal window of class T that it opens is handed
    // to Answer. False when none opened.
    template <class T>
    static bool AnswerModal(const std::function<void()>& Action, std::function<void(T&)> Answer)
    {
        bool Seen = false;
        QTimer Poll;
        QObject::connect(&Poll, &QTimer::timeout, [&] {
            auto* W = qobject_cast<T*>(QApplication::activeModalWidget());
            if (!W || Seen || !W->isVisible())
                return;
            Seen = true;
            Poll.stop();
            Answer(*W);
        });
        Poll.start(20);
        Action();
        return Seen;
    }

    QTemporaryDir Dir;
    QString Data;
    std::unique_ptr<TfoMain> Main;
    QStringList Messages;

  private:
    QStringList FDemos;
};
