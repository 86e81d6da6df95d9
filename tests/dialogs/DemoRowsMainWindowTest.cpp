// Every shipped demo as an operator tries it: the real main window starts
// the simulation from the Simulations menu, controlling mode is switched on,
// and a mouse click on each row of the components window opens that
// component's dialog, whose help panel describes it. The command buttons
// among the rows act on the instrument instead and are left alone.

#include "DialogTextFaults.h"
#include "DialogsMainWindowFixture.h"
#include "HelpPanelCheck.h"
#include "ShippedDemos.h"

#include "base/QKfoControlling.h"
#include "channels/QKBatteryComponent.h"
#include "comp/QKDevCompButton.h"
#include "comp/QKDevCompControlling.h"
#include "windows/QKRowPanel.h"
#include "windows/QKfoComponents.h"

#include <QLabel>
#include <algorithm>

namespace {

class DemoRowsMainWindow : public TDialogsMainWindowFixture
{
  protected:
    TQKRowPanel& Rows() { return *qobject_cast<TQKRowPanel*>(Main->ComponentsWindow->RowPanel()); }

    // A question a dialog asks on opening is answered, so the walk never hangs on it.
    TMessageBoxReader Questions{QMessageBox::Yes};
};

class DemoRows : public DemoRowsMainWindow, public ::testing::WithParamInterface<std::string>
{
};

} // namespace

TEST_P(DemoRows, EveryRowInControllingModeOpensItsComponentsDialog)
{
    ASSERT_NO_FATAL_FAILURE(StartInControllingMode(MenuName(GetParam())));
    // The list as built; the walk opens and releases dialogs, not components.
    const std::vector<TQKDevComp*> Components = Device().Components;
    const std::vector<TQKDevComp*> Shown = Rows().Rows();
    for (TQKDevComp* C : Components) {
        SCOPED_TRACE(C->CompType);
        if (dynamic_cast<TQKDevCompControlling*>(C))
            ASSERT_TRUE(C->Visible && std::count(Shown.begin(), Shown.end(), C) == 1)
                << "a controlling component without a row";
        if (!C->Visible || dynamic_cast<TQKDevCompButton*>(C))
            continue;
        const QPoint At = C->BoundsRect().topLeft() + C->NameRect.center();
        ASSERT_EQ(Rows().RowAt(At), C) << "the row lies where it is drawn";
        ASSERT_TRUE(QTest::qWaitFor([&] { return !Device().Busy; }, 15000));

        // The battery opens its dialog only once it shows a level.
        auto* Battery = dynamic_cast<TQK32767*>(C);
        const bool Opens = !Battery || Battery->AkkuVisible;
        ClickRow(*C);
        if (!Opens) {
            // A dialog would open on the press itself.
            QTest::qWait(50);
            EXPECT_EQ(C->ControllingForm, nullptr) << "the battery without a level opens nothing";
            continue;
        }
        TQKfoControlling* D = ShownDialogOf(*C);
        ASSERT_NE(D, nullptr) << "no dialog: " << Messages.join('|').toStdString();
        EXPECT_EQ(D->Component(), C);
        // The roll row opens the inclinometer's dialog.
        const quint16 Kind = C->CompType == 32792 ? 151 : C->CompType;
        EXPECT_EQ(D->objectName(), QStringLiteral("foControlling%1").arg(Kind));
        EXPECT_EQ(Device().CurrentForm, D) << "the dialog takes the place of the diagram";
        EXPECT_EQ(Device().SelectedComponent, C);
        ExpectHelpDescribesDialog(*D, *D->laInfo);
    }
    EXPECT_TRUE(Device().DeviceConnected) << Messages.join('|').toStdString();
}

// Every dialog of the demo as it opens from its row: each text whole in its
// own box and in the boxes around it, no text over another, the column
// titles over their columns and the legends over the fields they name.
TEST_P(DemoRows, EveryRowsDialogShowsItsTextsWholeApartAndOverWhatTheyName)
{
    ASSERT_NO_FATAL_FAILURE(StartInControllingMode(MenuName(GetParam())));
    ForEveryRowsDialog([](TQKfoControlling& D) { ExpectDialogTextsRight(D); });
}

INSTANTIATE_TEST_SUITE_P(Shipped, DemoRows, ::testing::ValuesIn(ShippedDemos()), DemoTestName);

// The bottle CTD's battery tells its level: the row turns into the symbol
// and a click on it opens the runtime estimates, in the session and in the
// replay of its log alike.
TEST_F(DemoRowsMainWindow, ABatteryThatReportsItsLevelOpensItsDialogFromTheSymbolAlsoInTheReplay)
{
    ASSERT_NO_FATAL_FAILURE(StartInControllingMode("KLD 3003"));
    auto* Battery = dynamic_cast<TQK32767*>(Component(32767));
    ASSERT_NE(Battery, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Battery->AkkuVisible; }, 90000))
        << "no level after " << Device().SampleCount << " samples";
    EXPECT_EQ(Battery->AkkuValue, 4);
    EXPECT_EQ(Battery->Voltage, "9.0");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !Device().Busy; }, 15000));
    ClickRow(*Battery);
    TQKfoControlling* D = ShownDialogOf(*Battery);
    ASSERT_NE(D, nullptr);
    EXPECT_EQ(D->objectName(), "foControlling32767");
    ExpectHelpDescribesDialog(*D, *D->laInfo);
    ExpectDialogTextsRight(*D);
    // Level 4 of 5 leaves four fifths of the full runtime, both in whole days.
    const auto Label = [&](const char* Name) {
        const QLabel* L = D->findChild<QLabel*>(Name);
        return L ? L->text() : QString();
    };
    ASSERT_TRUE(Label("Label4").startsWith("~ ")) << Label("Label4").toStdString();
    ASSERT_TRUE(Label("Label7").startsWith("~ ")) << Label("Label7").toStdString();
    EXPECT_EQ(Label("Label9"), "[days]");
    EXPECT_EQ(Label("Label10"), "[days]");
    const double Full = Label("Label4").mid(2).toDouble();
    EXPECT_NEAR(Full, 7500.0 / Device().TotalCurrent / 24.0, 0.5);
    EXPECT_NEAR(Label("Label7").mid(2).toDouble(), 0.8 * Full, 1.0);

    // File > Open of the session's log shows the battery as the session did.
    const QStringList Names = {"Label3", "Label4", "Label7", "Label9", "Label10"};
    QStringList Session;
    for (const QString& N : Names)
        Session << Label(N.toLatin1().constData());
    const QString Log = Device().LogFolder + Device().LogFileName + ".qkl";
    Main->acStopSession->trigger();
    Main->acCloseFile->trigger();
    Main->ChooseOpenFile = [&](const QString&) { return Log; };
    Main->acOpenFile->trigger();
    ASSERT_TRUE(Device().Replaying) << Messages.join('|').toStdString();
    Battery = dynamic_cast<TQK32767*>(Component(32767));
    ASSERT_NE(Battery, nullptr);
    EXPECT_TRUE(Battery->AkkuVisible);
    EXPECT_EQ(Battery->AkkuValue, 4);
    Main->acControllingMode->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return Device().Views().ControllingMode && !Device().Busy; }, 5000));
    ClickRow(*Battery);
    D = ShownDialogOf(*Battery);
    ASSERT_NE(D, nullptr);
    QStringList Replay;
    for (const QString& N : Names)
        Replay << Label(N.toLatin1().constData());
    EXPECT_EQ(Replay, Session);
}

// Outside controlling mode the views hold the diagram window's place: a
// click on a controlling row opens nothing there, and the same click in
// controlling mode opens the dialog.
TEST_F(DemoRowsMainWindow, AControllingRowOpensItsDialogOnlyInControllingMode)
{
    QAction* Sim = SimulationAction(*Main, "WLM 2002");
    ASSERT_NE(Sim, nullptr);
    Sim->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return Device().SampleCount >= 2 && !Device().Busy; }, 15000));
    ASSERT_FALSE(Device().Views().ControllingMode);
    TQKDevComp* Clock = Component(105);
    ASSERT_NE(Clock, nullptr);
    ClickRow(*Clock);
    QTest::qWait(50);
    EXPECT_EQ(Clock->ControllingForm, nullptr);

    Main->acControllingMode->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return Device().Views().ControllingMode && !Device().Busy; }, 5000));
    ClickRow(*Clock);
    TQKfoControlling* D = ShownDialogOf(*Clock);
    ASSERT_NE(D, nullptr);
    EXPECT_EQ(Device().CurrentForm, D);
    // Leaving controlling mode releases it and brings the views back.
    Main->acMonitoringModeView0->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !Device().Views().ControllingMode; }, 5000));
    EXPECT_EQ(Clock->ControllingForm, nullptr);
}
