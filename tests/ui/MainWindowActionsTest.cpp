#include "EventLoopSupport.h"
#include "MainWindowTestSupport.h"
#include "interfaces/QKDeviceUi.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QLabel>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

enum TSituation { Start, Online, Simulating, Stopped, Opened, Closed };

// The expected state of every action the situations switch, as the operator
// sees it: connect group, Stop Session, view group, offline group.
struct TExpected
{
    const char* Name;
    TSituation Situation;
    bool Connect, Stop, Views, Offline;
};

const TExpected Expected[] = {
    {"start", Start, true, false, false, false},
    {"connected", Online, false, true, true, false},
    {"simulation", Simulating, false, true, true, false},
    {"session stopped", Stopped, false, false, true, true},
    {"file opened", Opened, false, false, true, true},
    {"file closed", Closed, true, false, false, false},
};

void Enter(TMainWindowFixture& F, TSituation S)
{
    TQKDevice& D = F.Main->Device();
    switch (S) {
    case Start:
        break;
    case Online:
        D.DeviceConnected = true;
        D.OnConnected(&D);
        break;
    case Simulating:
        D.DeviceConnected = true;
        D.AfterSimStarted(&D);
        break;
    case Stopped:
        D.DeviceConnected = true;
        D.OnConnected(&D);
        D.OnViewChanged(0);
        D.DeviceConnected = false;
        D.OnSessionStopped(&D);
        break;
    case Opened:
        F.Main->OpenFile("/x/a.qkl");
        break;
    case Closed:
        F.Main->OpenFile("/x/a.qkl");
        D.Replaying = false;
        D.OnViewChanged(255);
        D.OnFileClosed(&D);
        break;
    }
}

void ExpectStates(TfoMain& M, const TExpected& E, bool Pressure)
{
    for (QAction* A : {M.acConnect, M.acOpenFile})
        EXPECT_EQ(A->isEnabled(), E.Connect) << A->objectName().toStdString();
    EXPECT_EQ(M.mmSimulations->isEnabled(), E.Connect);
    // An invisible action reports itself disabled: the shown ones count.
    for (QAction* A : M.RecentItems)
        if (A->isVisible())
            EXPECT_EQ(A->isEnabled(), E.Connect);
    EXPECT_TRUE(M.RecentItems[0]->isVisible());
    EXPECT_EQ(M.acStopSession->isEnabled(), E.Stop);
    for (QAction* A :
         {M.acControllingMode, M.acMonitoringModeView0, M.acMonitoringModeView2, M.acPrintConfiguration})
        EXPECT_EQ(A->isEnabled(), E.Views) << A->objectName().toStdString();
    EXPECT_EQ(M.acMonitoringModeView1->isEnabled(), E.Views && Pressure);
    for (QAction* A :
         {M.acCloseFile, M.acExportData, M.acExportRawData, M.acPrintChart, M.acPrintData, M.acPrintRawData})
        EXPECT_EQ(A->isEnabled(), E.Offline) << A->objectName().toStdString();
    EXPECT_EQ(M.mmExport->isEnabled(), E.Offline);
}

class TFakeChart : public TQKDeviceChart
{
  public:
    std::vector<double> Moves;
    void MoveCursorBy(double Days) override { Moves.push_back(Days); }
    void ZoomIn() override {}
    void ZoomOut() override {}
    void SetOnline(bool) override {}
    void Rescale() override {}
};

} // namespace

TEST(MainWindowActionsTest, FourSituationsSwitchTheActionGroups)
{
    for (bool Pressure : {true, false}) {
        for (const TExpected& E : Expected) {
            SCOPED_TRACE(std::string(E.Name) + (Pressure ? " with pressure" : " without pressure"));
            TMainWindowFixture F;
            F.Create();
            F.Main->Device().MonitoringAllowed = true;
            F.Main->Device().SetPressureSensorExists(Pressure);
            F.Main->Device().OnFileChanged("/x/recent.qkl");
            Enter(F, E.Situation);
            ExpectStates(*F.Main, E, Pressure);
        }
    }
}

TEST(MainWindowActionsTest, ControllingInstrumentGetsNoMonitoringViews)
{
    TMainWindowFixture F;
    TfoMain& M = F.Create();
    M.Device().MonitoringAllowed = false;
    M.Device().SetPressureSensorExists(true);
    Enter(F, Online);
    EXPECT_TRUE(M.acControllingMode->isEnabled());
    EXPECT_FALSE(M.acMonitoringModeView0->isEnabled());
    EXPECT_FALSE(M.acMonitoringModeView1->isEnabled());
    EXPECT_FALSE(M.acMonitoringModeView2->isEnabled());
}

TEST(MainWindowActionsTest, ZoomedExportsNeedTheTimeGraphOffline)
{
    TMainWindowFixture F;
    TfoMain& M = F.Create();
    TQKDevice& D = M.Device();
    D.MonitoringAllowed = true;
    D.DeviceConnected = true;
    D.OnConnected(&D);
    D.OnViewChanged(2);
    D.DeviceConnected = false;
    D.OnSessionStopped(&D);
    EXPECT_TRUE(M.acExportData->isEnabled());
    EXPECT_FALSE(M.acExportZoomedData->isEnabled());
    EXPECT_FALSE(M.acExportZomedRawData->isEnabled());
    D.OnViewChanged(0);
    EXPECT_TRUE(M.acExportZoomedData->isEnabled());
    EXPECT_TRUE(M.acExportZomedRawData->isEnabled());
    EXPECT_TRUE(M.acZoomToAll->isEnabled());
    D.OnViewChanged(2);
    EXPECT_FALSE(M.acZoomToAll->isEnabled());
}

TEST(MainWindowActionsTest, ViewChangesCheckOneAction)
{
    TMainWindowFixture F;
    TfoMain& M = F.Create();
    const std::pair<quint8, QAction*> Cases[] = {{0, M.acMonitoringModeView0},
                                                 {1, M.acMonitoringModeView1},
                                                 {2, M.acMonitoringModeView2},
                                                 {3, M.acControllingMode},
                                                 {255, nullptr}};
    for (const auto& [View, Checked] : Cases) {
        M.Device().OnViewChanged(View);
        EXPECT_EQ(M.LastView, View);
        for (QAction* A :
             {M.acControllingMode, M.acMonitoringModeView0, M.acMonitoringModeView1, M.acMonitoringModeView2})
            EXPECT_EQ(A->isChecked(), A == Checked) << int(View) << A->objectName().toStdString();
    }
}

TEST(MainWindowActionsTest, ViewActionsCallTheDevice)
{
    TMainWindowFixture F;
    TfoMain& M = F.Create();
    M.Device().MonitoringAllowed = true;
    Enter(F, Online);
    M.Device().OnViewChanged(0);
    M.acMonitoringModeView0->trigger(); // already shown: nothing
    M.acMonitoringModeView2->trigger();
    EXPECT_TRUE(M.acMonitoringModeView0->isChecked());
    M.acControllingMode->trigger();
    EXPECT_TRUE(M.acControllingMode->isChecked());
    M.Device().Views().ControllingMode = true;
    M.acMonitoringModeView1->setEnabled(true);
    M.acMonitoringModeView1->trigger();
    M.Device().Busy = true;
    M.acMonitoringModeView2->trigger();
    EXPECT_EQ(F.Ops.Calls, QStringList({"SwitchView 2", "EnterControllingMode", "LeaveControllingMode 1"}));
}

TEST(MainWindowActionsTest, ControllingModeDuringConnectDoesNothing)
{
    TMainWindowFixture F;
    TfoMain& M = F.Create();
    M.acControllingMode->setEnabled(true);
    M.Device().Busy = true;
    M.acControllingMode->trigger();
    EXPECT_TRUE(F.Ops.Calls.isEmpty());
    EXPECT_FALSE(M.acControllingMode->isChecked());
}

TEST(MainWindowActionsTest, StopSessionAsksFirst)
{
    TMainWindowFixture F;
    TfoMain& M = F.Create();
    M.acStopSession->setEnabled(true);
    F.ConfirmAnswer = false;
    M.acStopSession->trigger();
    EXPECT_TRUE(F.Ops.Calls.isEmpty());
    F.ConfirmAnswer = true;
    M.acStopSession->trigger();
    EXPECT_EQ(F.Questions, QStringList(2, "Do you really want to stop the session ?"));
    EXPECT_EQ(F.Ops.Calls, QStringList({"StopSession"}));
}

TEST(MainWindowActionsTest, CloseFileGrowsTheWindowOnlyWhenTheFileClosed)
{
    TMainWindowFixture F;
    TfoMain& M = F.Create();
    M.OpenFile("/x/a.qkl");
    ASSERT_EQ(M.height(), TfoMain::SmallClientHeight);
    F.Ops.SaveAnswer = false; // the operator cancels the save question
    M.acCloseFile->trigger();
    EXPECT_EQ(M.height(), TfoMain::SmallClientHeight);
    EXPECT_FALSE(F.Ops.Calls.contains("CloseLogFile"));
    F.Ops.SaveAnswer = true;
    M.acCloseFile->trigger();
    EXPECT_TRUE(F.Ops.Calls.contains("CloseLogFile"));
    EXPECT_GT(M.height(), TfoMain::SmallClientHeight);
    EXPECT_TRUE(M.acMonitoringModeView0->isChecked());
}

TEST(MainWindowActionsTest, FailedOpenOrSimulationLeavesTheWindowTall)
{
    TMainWindowFixture F;
    TfoMain& M = F.Create();
    const int Tall = M.height();
    F.Ops.OpenSucceeds = false;
    M.OpenFile("/x/broken.qkl");
    EXPECT_EQ(M.height(), Tall);
    EXPECT_TRUE(M.acConnect->isEnabled());
    EXPECT_FALSE(M.acCloseFile->isEnabled());
    F.Ops.SimSucceeds = false;
    M.StartSimMode("/x/SIM_a.qks");
    EXPECT_EQ(M.height(), Tall);
    EXPECT_EQ(M.Device().SimFile(), "/x/SIM_a.qks");
}

TEST(MainWindowActionsTest, OpenFileStartsInLogfilesWithMatchingExtension)
{
    TMainWindowFixture F;
    TfoMain& M = F.Create();
    F.ChosenFile = F.Data + "/Logfiles/a.qkl";
    M.acOpenFile->trigger();
    EXPECT_EQ(F.OpenFolders, QStringList({F.Data + "/Logfiles"}));
    EXPECT_EQ(F.Ops.Calls, QStringList({"OpenLogFile " + F.ChosenFile}));

    QFileDialog D;
    TfoMain::SetupOpenDialog(D, F.Data);
    EXPECT_EQ(D.defaultSuffix(), "qkl");
    EXPECT_TRUE(D.nameFilters().join(' ').contains("*.qkl"));
}

TEST(MainWindowActionsTest, SimulationCaptionBlinksUntilStopped)
{
    TMainWindowFixture F;
    TfoMain& M = F.Create();
    const QString Plain = M.windowTitle();
    M.Device().AfterSimStarted(&M.Device());
    EXPECT_TRUE(M.TimerSimBlink.isActive());
    EXPECT_EQ(M.TimerSimBlink.interval(), 1000);
    M.BlinkTick();
    EXPECT_EQ(M.windowTitle(), Plain + "   Running in Simulation Mode !!!");
    M.BlinkTick();
    EXPECT_EQ(M.windowTitle(), Plain);
    M.BlinkTick();
    M.Device().OnFileClosed(&M.Device());
    EXPECT_FALSE(M.TimerSimBlink.isActive());
    EXPECT_EQ(M.windowTitle(), Plain);
}

TEST(MainWindowActionsTest, ClosingIsRefusedDuringConnectOrWhenSavingIsCancelled)
{
    TMainWindowFixture F;
    TfoMain& M = F.Create();
    M.show();
    M.Device().Busy = true;
    EXPECT_FALSE(M.close());
    M.Device().Busy = false;
    F.Ops.SaveAnswer = false;
    EXPECT_FALSE(M.close());
    EXPECT_FALSE(F.Ops.Calls.contains("Disconnect"));
    F.Ops.SaveAnswer = true;
    EXPECT_TRUE(M.close());
    EXPECT_TRUE(F.Ops.Calls.contains("Disconnect"));
    EXPECT_TRUE(ANewEventLoopRuns()) << "closed outside an event loop: no quit is left behind";
}

TEST(MainWindowActionsTest, ConnectMakesTheWindowSmallWhileConnected)
{
    TMainWindowFixture F;
    TfoMain& M = F.Create();
    const int Tall = M.height();
    M.acConnect->trigger(); // the operator cancelled the search
    EXPECT_EQ(M.height(), Tall);
    M.Device().DeviceConnected = true;
    M.acConnect->trigger();
    EXPECT_EQ(M.height(), TfoMain::SmallClientHeight);
    EXPECT_EQ(F.Ops.Calls, QStringList(2, "ConnectUntilConfigured"));
}

TEST(MainWindowActionsTest, KeysOfTheWindowGoToTheDevice)
{
    TMainWindowFixture F;
    TfoMain& M = F.Create();
    TFakeChart Chart;
    M.Device().Views().Chart = &Chart;
    QTest::keyClick(&M, Qt::Key_Right);
    QTest::keyClick(&M, Qt::Key_Left, Qt::ControlModifier);
    M.Device().Views().Chart = nullptr;
    ASSERT_EQ(Chart.Moves.size(), 2u);
    EXPECT_DOUBLE_EQ(Chart.Moves[0], 1.0 / 86400);
    EXPECT_DOUBLE_EQ(Chart.Moves[1], -1.0 / 1440);
}

TEST(MainWindowActionsTest, GpsAndPressureOutEntriesAtStart)
{
    TMainWindowFixture F;
    TfoMain& M = F.Create();
    // Only Disconnect waits for a GPS connection.
    const std::pair<QAction*, bool> Expected[] = {{M.acConnectGPS, true},
                                                  {M.acDisconnectGPS, false},
                                                  {M.acShowGPSWindow, true},
                                                  {M.acGPSComConfig, true},
                                                  {M.acDataOutComConfig, true}};
    for (const auto& [A, Enabled] : Expected) {
        EXPECT_EQ(A->isEnabled(), Enabled) << A->objectName().toStdString();
        EXPECT_FALSE(A->associatedObjects().isEmpty());
    }
}

TEST(MainWindowActionsTest, EnterFilesDirectoryWithoutAFileManagerSaysSo)
{
    TMainWindowFixture F;
    TfoMain& M = F.Create();
    M.ShellOpen = [&F](const QString& P) {
        F.Opened << P;
        return false;
    };
    M.acOpenDataFolder->trigger();
    EXPECT_EQ(F.Opened, QStringList({F.Data + "/Logfiles"}));
    EXPECT_EQ(F.Messages, QStringList({"The folder \"" + F.Data +
                                       "/Logfiles\" could not be opened: no file manager was found."}));
}

TEST(MainWindowActionsTest, FolderHelpAndAboutOpenWhatTheyName)
{
    TMainWindowFixture F;
    TfoMain& M = F.Create();
    M.acOpenDataFolder->trigger();
    EXPECT_EQ(F.Opened, QStringList({F.Data + "/Logfiles"}));
    M.acOpenHelppdf->trigger(); // no help file beside the program
    EXPECT_EQ(F.Messages, QStringList({"File \"VELMORA_HELP.pdf\" was not found"}));
    QString AboutLine;
    QTimer::singleShot(0, [&] {
        QWidget* W = QApplication::activeModalWidget();
        ASSERT_NE(W, nullptr);
        AboutLine = W->findChild<QLabel*>("Label1")->text();
        static_cast<QDialog*>(W)->accept();
    });
    M.acAbout->trigger();
    EXPECT_EQ(AboutLine, M.windowTitle());
}
