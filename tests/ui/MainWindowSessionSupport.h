#pragma once
// The real main window on a data folder with the demo simulations, its device
// object running the simulator in real time, and the operator's answers to
// the questions scripted. What an operator reaches is driven through it.

#include "QKComponentTypes.h"
#include "SimulationMenuSupport.h"
#include "comp/QKComponentRegistry.h"
#include "comp/QKDevCompMonitoring.h"
#include "core/QKFunctions.h"
#include "link/QKDeviceMessages.h"
#include "main/QKMainDevice.h"
#include "main/unMain.h"
#include "windows/QKRowPanel.h"
#include "windows/QKfoComponents.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <random>

// A short log split for making longer ones: its records up to the first data
// record (the header and the configuration), and that data record; both empty
// where the log has none.
struct TShortLogParts
{
    QByteArray Head;
    QByteArray Record;
};
inline TShortLogParts SplitShortLog(const QString& Short)
{
    constexpr char DataKind = 2;
    QFile F(Short);
    if (!F.open(QIODevice::ReadOnly))
        return {};
    const QByteArray Demo = F.readAll();
    int Pos = 0;
    while (Pos + 2 <= Demo.size() && Demo[Pos] != DataKind)
        Pos += 2 + quint8(Demo[Pos + 1]);
    if (Pos + 2 > Demo.size())
        return {};
    return {Demo.left(Pos), Demo.mid(Pos, 2 + quint8(Demo[Pos + 1]))};
}

// Samples copies of a data record with random words after its status and
// battery bytes, and a gap record of 1 to 13 samples every 4000 samples.
inline void AppendRandomSamples(QByteArray& Log, const QByteArray& Record, int Samples, unsigned Seed)
{
    constexpr char GapKind = 3;
    std::mt19937 Random(Seed);
    for (int I = 0; I < Samples; ++I) {
        QByteArray R = Record;
        for (int B = 4; B < R.size(); ++B)
            R[B] = char(Random() & 0xff);
        Log += R;
        if (I % 4000 == 1000)
            Log += QByteArray(1, GapKind) + char(4) + LongToBE(1 + I % 13);
    }
}

// The entry of a popup menu with Caption, or null.
inline QAction* PopupEntry(const QMenu& M, const QString& Caption)
{
    for (QAction* A : M.actions())
        if (A->text() == Caption)
            return A;
    return nullptr;
}

class TMainSessionFixture : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(Dir.isValid());
        Data = Dir.path() + "/data";
        ASSERT_TRUE(QDir().mkpath(Data + "/Simulations"));
        const QString Demo = QStringLiteral(VELMORA_SOURCE_DATA) + "/Simulations/SIM_TRV 1001.qks";
        ASSERT_TRUE(QFile::copy(Demo, Data + "/Simulations/SIM_TRV 1001.qks"));
        QKComponentRegistry::Clear();
        RegisterAllComponentTypes();
        CreateMain();
    }
    void TearDown() override
    {
        Main.reset();
        QKComponentRegistry::Clear();
    }

    void CreateMain()
    {
        Main = std::make_unique<TfoMain>(Dir.path(), Data);
        Main->Confirm = [](const QString&) { return true; };
        Main->ShowMessage = [this](const QString& T) { Messages << T; };
        QCoreApplication::sendPostedEvents(Main.get(), WM_DEFERRED_START);
        Main->show();
        QCoreApplication::processEvents();
    }

    TQKMainDevice& Device() { return Main->Device(); }

    // The demo simulation through the "Simulations" menu, until it has Samples samples.
    void StartSimulation(int Samples = 3)
    {
        ASSERT_FALSE(Main->mmSimulations->actions().isEmpty());
        RunSimulation(*Main->mmSimulations->actions().first(), Samples);
    }
    // The simulation of a Simulations menu entry, until it has Samples samples.
    void RunSimulation(QAction& Simulation, int Samples)
    {
        Simulation.trigger();
        ASSERT_TRUE(Device().DeviceConnected);
        ASSERT_TRUE(QTest::qWaitFor([&] { return Device().SampleCount >= Samples; }, 15000));
    }
    // The shipped demo Name (as the Simulations menu names it) in a new main
    // window, through the menu, until it has Samples samples.
    void StartDemo(const QString& Name, int Samples = 3)
    {
        const QString File = "/Simulations/SIM_" + Name + ".qks";
        if (!QFile::exists(Data + File)) {
            ASSERT_TRUE(QFile::copy(QStringLiteral(VELMORA_SOURCE_DATA) + File, Data + File));
        }
        Main.reset();
        CreateMain();
        QAction* Simulation = SimulationAction(*Main, Name);
        ASSERT_NE(Simulation, nullptr) << Name.toStdString();
        RunSimulation(*Simulation, Samples);
    }
    // Stop Session and Close File; the log's name.
    QString StopAndClose()
    {
        const QString Log = Device().LogFolder + Device().LogFileName + ".qkl";
        Main->acStopSession->trigger();
        Main->acCloseFile->trigger();
        return Log;
    }

    // Right click on the row (its middle unless At is given): its popup, or null.
    QMenu* PopupOf(const TQKDevComp& Row, QPoint At = {})
    {
        // The right click as the window system reports it to the widget.
        const QPoint P = At.isNull() ? Row.BoundsRect().center() : At;
        QContextMenuEvent E(QContextMenuEvent::Mouse, P, Rows().mapToGlobal(P));
        QApplication::sendEvent(&Rows(), &E);
        QCoreApplication::processEvents();
        return Rows().PopupMenu();
    }
    // The popup's entry with Caption chosen.
    void Choose(const TQKDevComp& Row, const QString& Caption)
    {
        QMenu* M = PopupOf(Row);
        ASSERT_NE(M, nullptr);
        QAction* A = PopupEntry(*M, Caption);
        ASSERT_NE(A, nullptr) << Caption.toStdString();
        A->trigger();
        M->close();
        QCoreApplication::processEvents();
    }

    TQKfoComponents& Components() { return *Main->ComponentsWindow; }
    TQKRowPanel& Rows() { return *qobject_cast<TQKRowPanel*>(Components().RowPanel()); }
    std::vector<TQKDevCompMonitoring*> ShownChannels()
    {
        std::vector<TQKDevCompMonitoring*> R;
        for (TQKDevCompMonitoring* C : Device().Channels)
            if (C->Visible && C->IsRow)
                R.push_back(C);
        return R;
    }

    // Answers every modal window that appears until the test stops it.
    struct TModalAnswers
    {
        explicit TModalAnswers(std::function<void(QWidget&)> Answer) : FAnswer(std::move(Answer))
        {
            QObject::connect(&FTimer, &QTimer::timeout, [this] {
                QWidget* W = QApplication::activeModalWidget();
                if (!W || W == FLast)
                    return;
                FLast = W;
                ++Count;
                FAnswer(*W);
            });
            FTimer.start(20);
        }
        int Count = 0;

      private:
        std::function<void(QWidget&)> FAnswer;
        QTimer FTimer;
        QPointer<QWidget> FLast;
    };

    QTemporaryDir Dir;
    QString Data;
    std::unique_ptr<TfoMain> Main;
    QStringList Messages;
};
