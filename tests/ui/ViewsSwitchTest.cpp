// Switching between the time graph, the pressure graph, the table and
// controlling mode keeps the device's view, its events and its channels right.
#include "ViewsTestSupport.h"

#include "controls/QKLEDWidget.h"
#include "controls/QKScrollBar.h"
#include "views/QKSampleTable.h"

#include <gtest/gtest.h>

using namespace ViewsTest;

namespace {
// A controlling row.
class TViewClock : public TQKTestControlling
{
  public:
    // Sets by hand what makes it a visible row of normal height. Being no monitoring channel, it
    // can be selected but can't become the current channel.
    explicit TViewClock(TQKDeviceContext& Device) : TQKTestControlling(Device, 200, "Clock")
    {
        IsRow = RowVisible = Visible = true;
        Height = RowHeight;
    }
};
} // namespace

// Goes once round all views on one rig and checks after each change what the views share: the
// current channel, the series pointers, the strips, the current form and the events.
TEST(ViewsSwitch, EveryViewAndBackKeepsViewEventsAndChannels)
{
    TViewsRig R;
    R.D.SwitchView(vwTimeGraph);
    ASSERT_NE(R.Graph(), nullptr);
    EXPECT_EQ(R.D.Views().View, vwTimeGraph);
    // Chart and GraphChart are pointers of different types to one object, hence the cast before
    // comparing.
    EXPECT_EQ(R.D.Views().Chart, static_cast<TQKDeviceChart*>(R.D.Views().GraphChart));
    EXPECT_EQ(R.Graph()->Chart().Series().size(), 3u) << "every channel draws in the time graph";
    EXPECT_TRUE(R.Factory.StripVisible(csLeft));
    EXPECT_FALSE(R.Factory.StripVisible(csTop));
    EXPECT_EQ(R.Factory.StripColor(csLeft), Green);

    // The pressure channel is current: the pressure graph hands the axis to another channel.
    R.D.CurrentChannel = R.Press.get();
    R.D.SwitchView(vwPressureGraph);
    EXPECT_EQ(R.D.Views().View, vwPressureGraph);
    // The pressure is the vertical axis there and can't be the current channel too, so the first
    // other channel takes over and is selected as well.
    EXPECT_EQ(R.D.CurrentChannel, R.Temp.get());
    EXPECT_EQ(R.D.SelectedComponent, static_cast<TQKDevComp*>(R.Temp.get()));
    EXPECT_EQ(R.Graph()->Chart().Series().size(), 2u) << "no curve of the pressure itself";
    EXPECT_EQ(R.Press->Series, nullptr);
    // The left strip now carries the pressure's navy for the vertical axis, and the top strip
    // appears for the horizontal one.
    EXPECT_EQ(R.Factory.StripColor(csLeft), Navy);
    EXPECT_TRUE(R.Factory.StripVisible(csTop));
    EXPECT_EQ(R.Diagram.Caption, "Temp  [°C]");

    R.D.SwitchView(vwTable);
    EXPECT_EQ(R.D.Views().View, vwTable);
    EXPECT_EQ(R.Graph(), nullptr) << "the graph is torn down";
    EXPECT_EQ(R.D.Views().GraphChart, nullptr);
    EXPECT_EQ(R.D.Views().Chart, nullptr);
    ASSERT_NE(R.Factory.Table(), nullptr);
    // The series go with the chart, so a channel that kept its pointer would draw into a freed
    // object.
    for (TViewChannel* C : R.Channels())
        EXPECT_EQ(C->Series, nullptr);
    EXPECT_FALSE(R.Factory.StripVisible(csLeft));

    R.D.SwitchView(vwControlling);
    EXPECT_EQ(R.D.Views().View, vwControlling);
    EXPECT_TRUE(R.D.Views().ControllingMode);
    EXPECT_EQ(R.Factory.Table(), nullptr);
    // No dialog is registered for the temperature's type, so the diagram window itself serves as
    // the current form.
    EXPECT_EQ(R.D.CurrentForm, &R.Diagram);
    EXPECT_TRUE(R.Diagram.Hidden);

    R.D.LeaveControllingMode(vwTimeGraph);
    EXPECT_FALSE(R.D.Views().ControllingMode);
    EXPECT_EQ(R.D.Views().View, vwTimeGraph);
    EXPECT_EQ(R.D.CurrentForm, nullptr);
    EXPECT_FALSE(R.Diagram.Hidden);
    EXPECT_EQ(R.D.CurrentChannel, R.Temp.get());
    ASSERT_NE(R.Graph(), nullptr);
    EXPECT_EQ(R.Temp->Series->Active(), true);

    // One event for each change, five in all; leaving controlling mode tells just the view it
    // leads to.
    EXPECT_EQ(R.ViewEvents,
              (std::vector<quint8>{vwTimeGraph, vwPressureGraph, vwTable, vwControlling, vwTimeGraph}));
}

// The same chart object and a single event show that the second call returns before it rebuilds
// anything.
TEST(ViewsSwitch, TheShownViewAgainChangesNothing)
{
    TViewsRig R;
    R.D.SwitchView(vwTimeGraph);
    TQKViewChart* Before = R.D.Views().GraphChart;
    R.D.SwitchView(vwTimeGraph);
    EXPECT_EQ(R.D.Views().GraphChart, Before);
    EXPECT_EQ(R.ViewEvents, (std::vector<quint8>{vwTimeGraph}));
}

// The rig starts with a pressure sensor, so the test takes it away. The refused switch sends the
// table's number a second time, which lets a listener that already shows the new choice return to
// the real view.
TEST(ViewsSwitch, NoPressureSensorKeepsTheViewAndTellsItAgain)
{
    TViewsRig R;
    R.D.SetPressureSensorExists(false);
    R.D.SwitchView(vwTable);
    R.D.SwitchView(vwPressureGraph);
    EXPECT_EQ(R.D.Views().View, vwTable);
    ASSERT_NE(R.Factory.Table(), nullptr) << "the table stays";
    EXPECT_EQ(R.ViewEvents, (std::vector<quint8>{vwTable, vwTable}));
}

// The view number and the table's texts belong to the device's side, the chart to the factory's.
// Without a factory the switches still work, and GraphChart stays null.
TEST(ViewsSwitch, WithoutFactoryTheViewNumbersStillChange)
{
    TViewsRig R;
    R.D.Views().ViewFactory = nullptr;
    R.D.SwitchView(vwTimeGraph);
    R.D.SwitchView(vwTable);
    EXPECT_EQ(R.D.Views().View, vwTable);
    EXPECT_EQ(R.D.Views().GraphChart, nullptr);
    EXPECT_NE(R.D.Views().TableCells, nullptr) << "the texts exist headless as well";
}

// RecalcPending decides whether leaving recalculates, and it is cleared by doing so. The counters
// run on over both visits: 0 after the first, then 120 per channel for the rig's 120 samples.
TEST(ViewsSwitch, LeavingControllingModeRecalculatesOnceWhenACalibrationChanged)
{
    TViewsRig R;
    R.D.SwitchView(vwTimeGraph);
    R.D.EnterControllingMode();
    R.D.LeaveControllingMode(vwTimeGraph);
    EXPECT_EQ(R.Temp->Calibrations, 0) << "nothing changed, nothing recalculated";
    R.D.EnterControllingMode();
    R.D.RecalcPending = true;
    R.D.LeaveControllingMode(vwTable);
    EXPECT_FALSE(R.D.RecalcPending);
    EXPECT_EQ(R.D.Views().View, vwTable);
    EXPECT_EQ(R.Temp->Calibrations, R.D.SampleCount) << "every sample once";
    EXPECT_EQ(R.Sal->Calibrations, R.D.SampleCount);
}

// SwitchView can refuse and keep the view on display, but here controlling mode is ending and
// there is none to keep. The time graph takes the place of the pressure graph.
TEST(ViewsSwitch, LeavingForThePressureGraphWithoutSensorShowsTheTimeGraph)
{
    TViewsRig R;
    R.D.SetPressureSensorExists(false);
    R.D.EnterControllingMode();
    R.D.LeaveControllingMode(vwPressureGraph);
    EXPECT_EQ(R.D.Views().View, vwTimeGraph) << "never left without a view";
    EXPECT_FALSE(R.D.Views().ControllingMode);
}

// RowVisible is the lasting choice and Visible the present state. Entering shows each row whatever
// the choice; leaving arranges the rows by RowVisible again.
TEST(ViewsSwitch, ControllingModeShowsEveryRowAndArrangeHidesSwitchedOffOnes)
{
    TViewsRig R;
    int PanelHeight = 0;
    R.D.Views().OnRowPanelHeight = [&](int H) { PanelHeight = H; };
    R.Sal->RowVisible = false;
    R.D.EnterControllingMode();
    EXPECT_TRUE(R.Sal->Visible) << "controlling mode shows all rows";
    // Rows start at 10 and are 22 high with 5 between them, so the tops are 10, 37 and 64 and the
    // panel is 10 + 81 + 5 = 96 high.
    EXPECT_EQ(R.Temp->Top, 10);
    EXPECT_EQ(R.Sal->Top, 10 + 22 + 5);
    EXPECT_EQ(R.Press->Top, 10 + 2 * (22 + 5));
    EXPECT_EQ(PanelHeight, 10 + 3 * (22 + 5) + 5);
    R.D.LeaveControllingMode(vwTimeGraph);
    EXPECT_FALSE(R.Sal->Visible);
    // The hidden row leaves no hole: the pressure moves up from 64 to 37, and the panel shrinks to
    // 69.
    EXPECT_EQ(R.Press->Top, 10 + 22 + 5);
    EXPECT_EQ(PanelHeight, 10 + 2 * (22 + 5) + 5);
}

TEST(ViewsSwitch, SelectionRemembersTheChannelWhileAControllingRowIsSelected)
{
    TViewsRig R;
    TViewClock Clock(R.Ctx);
    R.D.Components.push_back(&Clock);
    R.D.EnterControllingMode();
    R.D.Views().SelectComponent(R.Sal.get());
    // The clock row is no channel, so the salinity loses the selection but is stored for the way
    // back.
    R.D.Views().SelectComponent(&Clock);
    EXPECT_TRUE(Clock.Selected);
    EXPECT_FALSE(R.Sal->Selected);
    EXPECT_EQ(R.D.RememberedChannel, static_cast<TQKDevCompMonitoring*>(R.Sal.get()));
    R.D.LeaveControllingMode(vwTimeGraph);
    // The time graph returns to the remembered channel.
    EXPECT_EQ(R.D.CurrentChannel, R.Sal.get());
    EXPECT_EQ(R.D.RememberedChannel, nullptr);
    // Clock is destroyed before the rig, whose destructor still switches the view, so the list
    // must not hold it any longer.
    R.D.Components.pop_back();
}

TEST(ViewsSwitch, CursorSampleRepaintsRowsAndClearsOutsideTheSamples)
{
    TViewsRig R;
    // Building the rig may have repainted rows already, so just the difference counts: one repaint
    // for each of the three channels.
    const int RepaintsBefore = R.Ctx.Rows.Repaints;
    R.D.Views().ShowCursorSample(30);
    EXPECT_EQ(R.D.CursorSample, 30);
    EXPECT_DOUBLE_EQ(R.D.LastSampleTime, Start + 30 * Second);
    EXPECT_EQ(R.Ctx.Rows.Repaints - RepaintsBefore, 3);
    R.D.Views().ShowCursorSample(30);
    EXPECT_EQ(R.Ctx.Rows.Repaints - RepaintsBefore, 3) << "the same sample repaints nothing";
    // Sample 121 of 120 lies outside, and the cursor sample becomes 0; as samples count from 1, 0
    // means none.
    R.D.Views().ShowCursorSample(R.D.SampleCount + 1);
    EXPECT_EQ(R.D.CursorSample, 0);
}

// Follows the salinity's dialog through three visits: with the dialog, with a channel that has
// none, and with the file closed in the middle. Dialogs owns the forms, so the released ones can
// still be compared by address.
TEST(ViewsSwitch, ControllingModeOpensTheCurrentChannelsDialogAndLeavingReleasesIt)
{
    TViewsRig R;
    std::vector<std::unique_ptr<TFakeForm>> Dialogs;
    std::vector<TFakeForm*> Released;
    // Type 111 is the salinity; the temperature, type 110, stays without a dialog for the second
    // visit.
    R.Ctx.Factory.Register(111, [&](TQKDevComp& C) {
        Dialogs.push_back(std::make_unique<TFakeForm>(&C, &Released));
        return Dialogs.back().get();
    });
    std::vector<TQKForm*> Places;
    R.Factory.OnTakeFormPlace = [&](TQKForm* F) { Places.push_back(F); };
    R.D.CurrentChannel = R.Sal.get();
    R.D.SwitchView(vwTimeGraph);
    R.D.EnterControllingMode();
    ASSERT_EQ(Dialogs.size(), 1u) << "the current channel's dialog opens with its row";
    EXPECT_EQ(R.D.CurrentForm, Dialogs[0].get());
    EXPECT_EQ(Dialogs[0]->Strip, Magenta) << "the dialog's strip is the colour panel";
    R.D.LeaveControllingMode(vwTable);
    EXPECT_EQ(Places, (std::vector<TQKForm*>{Dialogs[0].get()})) << "the diagram window takes its place";
    EXPECT_EQ(Released, (std::vector<TFakeForm*>{Dialogs[0].get()}));
    // The component has to forget its form on release, or the next visit would use the old one.
    EXPECT_EQ(R.Sal->ControllingForm, nullptr);
    EXPECT_EQ(R.D.Views().View, vwTable);

    // Without a dialog the diagram window keeps its place.
    R.D.CurrentChannel = R.Temp.get();
    R.D.EnterControllingMode();
    R.D.LeaveControllingMode(vwTimeGraph);
    // Still the one entry from the first visit, as there was no dialog whose place could be taken.
    EXPECT_EQ(Places.size(), 1u);

    // Closing the file in controlling mode ends it and builds nothing.
    R.D.CurrentChannel = R.Sal.get();
    R.D.EnterControllingMode();
    R.D.SwitchView(vwNone);
    EXPECT_FALSE(R.D.Views().ControllingMode);
    EXPECT_EQ(R.D.Views().View, vwNone);
    EXPECT_EQ(R.D.CurrentForm, nullptr);
    // One release from leaving for the table and one from closing the file.
    EXPECT_EQ(Released.size(), 2u);
    // The registered function refers to the local vectors, so it is removed before they go.
    R.Ctx.Factory.Unregister(111);
}

TEST(ViewsSwitch, LEDsCentredOnTheirPanel)
{
    TViewsRig R;
    QWidget Panel;
    Panel.resize(100, 30);
    // The panel has to be known before CreateLEDs(), which makes the lamps its children.
    R.Factory.LEDPanel = &Panel;
    R.D.Views().CreateLEDs();
    const auto LEDs = Panel.findChildren<TQKLEDWidget*>();
    ASSERT_EQ(LEDs.size(), 3);
    // For a panel of 100 by 30 this gives top 10 and left 30, so the lamps stand at 30, 43 and 56.
    const int Top = 30 / 2 - 5, Left = (100 - 40) / 2;
    const struct
    {
        int Left;
        TColor On, Off;
    } Want[] = {{Left, 0x00FF00, 0x008000}, {Left + 13, 0xFFFF00, 0xFF0000}, {Left + 26, 0x00FFFF, 0x008080}};
    // Colours have blue in the high byte and red in the low one: the first lamp is green, the
    // second cyan over blue, the third yellow. The children come in the order of their creation,
    // which the pointers below rely on.
    for (int I = 0; I < 3; ++I) {
        EXPECT_EQ(LEDs[I]->pos(), QPoint(Want[I].Left, Top));
        EXPECT_EQ(LEDs[I]->LED().OnColor, Want[I].On);
        EXPECT_EQ(LEDs[I]->LED().OffColor, Want[I].Off);
    }
    EXPECT_EQ(R.D.Views().TxLED, static_cast<TQKLedIndicator*>(LEDs[0]));
    EXPECT_EQ(R.D.Views().StatusLED, static_cast<TQKLedIndicator*>(LEDs[2]));
}

// The rig's current channel is the temperature, but the component set as CurrentComponent is the
// one selected and given its dialog.
TEST(ViewsSwitch, ControllingDevicesOpenTheDialogOfTheirCurrentComponent)
{
    TViewsRig R;
    TViewClock Clock(R.Ctx);
    R.D.Components.push_back(&Clock);
    std::vector<std::unique_ptr<TFakeForm>> Dialogs;
    R.Ctx.Factory.Register(200, [&](TQKDevComp& C) {
        Dialogs.push_back(std::make_unique<TFakeForm>(&C));
        return Dialogs.back().get();
    });
    R.D.CurrentComponent = &Clock;
    R.D.EnterControllingMode();
    ASSERT_EQ(Dialogs.size(), 1u);
    EXPECT_EQ(R.D.CurrentForm, Dialogs[0].get());
    EXPECT_TRUE(Clock.Selected);
    // The view is closed while Clock and its dialog still exist; then each pointer to Clock is
    // cleared before it is destroyed.
    R.D.SwitchView(vwNone);
    R.D.CurrentComponent = nullptr;
    R.D.SelectedComponent = nullptr;
    R.D.Components.pop_back();
    R.Ctx.Factory.Unregister(200);
}
