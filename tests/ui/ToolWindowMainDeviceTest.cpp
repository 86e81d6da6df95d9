/*
 * Joins a main device to real component, diagram and alarm windows and checks that calls on the
 * device's views reach them. Showing the component windows stacks the visible rows and passes the
 * height they need back through a callback. The views also create value windows and options forms,
 * and hand questions to a replaceable function.
 */
#include "comp/QKDevComp.h"
#include "interfaces/QKOptionsFormIntf.h"
#include "interfaces/QKValueWindowIntf.h"
#include "main/QKMainDevice.h"
#include "windows/QKfoAlarm.h"
#include "windows/QKfoComponents.h"
#include "windows/QKfoDiagram.h"
#include "windows/QKfoValue.h"

#include <QListWidget>
#include <gtest/gtest.h>

namespace {

// A row with a fixed height of 22, so that the stacked positions can be worked out by hand. The
// two flags decide whether it takes part in the stacking.
class TRow : public TQKDevComp
{
  public:
    TRow(TQKDeviceContext& D, bool IsARow, bool SwitchedOn) : TQKDevComp(D, TQKCompDefaults{})
    {
        IsRow = IsARow;
        RowVisible = SwitchedOn;
        Height = 22;
    }
};

// Owner is declared first, so it is built before the windows and the device that take it as parent
// and destroyed after the device. The three windows are freed by Owner as its children.
struct TWindows
{
    QWidget Owner;
    TQKfoComponents* Components = new TQKfoComponents(&Owner);
    TQKfoDiagram* Diagram = new TQKfoDiagram(&Owner);
    TQKfoAlarm* Alarm = new TQKfoAlarm(QString(), &Owner);
    TQKMainDevice Device{&Owner};
    TWindows()
    {
        Device.SetWindows(Components, Diagram, Alarm);
        // Without this link the panel would not learn the height found by the stacking.
        Device.Views().OnRowPanelHeight = [this](int H) { Components->SetRowPanelHeight(H); };
    }
};

} // namespace

TEST(ToolWindowMainDeviceTest, RowsAreStackedAndTheirWindowShown)
{
    TWindows W;
    TQKMainDevice& D = W.Device;
    D.CompLeft = 3;
    D.SetCompTop(5);
    D.CompDistance = 5;
    auto* A = new TRow(D.Context(), true, true);
    auto* Hidden = new TRow(D.Context(), true, false);
    auto* NoRow = new TRow(D.Context(), false, true);
    auto* B = new TRow(D.Context(), true, true);
    D.Components = {A, Hidden, NoRow, B};
    D.Views().SetComponentsCaption("Components of SIM_TRV");
    D.Views().ShowComponentWindows();
    EXPECT_TRUE(W.Components->isVisible());
    EXPECT_EQ(W.Components->windowTitle(), "Components of SIM_TRV");
    EXPECT_EQ(A->Top, 5);
    // Hidden and NoRow take no space: B follows A directly at 5 + 22 + 5 = 32.
    EXPECT_EQ(B->Top, 5 + 22 + 5);
    EXPECT_TRUE(A->Visible && B->Visible);
    EXPECT_FALSE(Hidden->Visible || NoRow->Visible);
    // B ends at 32 + 22 = 54, and two more gaps of 5 make 64.
    EXPECT_EQ(W.Components->RowPanel()->height(), 32 + 22 + 5 + 5);
    D.Views().HideComponentWindows();
    EXPECT_FALSE(W.Components->isVisible());
    D.FreeComponents();
}

TEST(ToolWindowMainDeviceTest, AlarmsValueWindowsOptionsAndQuestions)
{
    TWindows W;
    TQKMainDevice& D = W.Device;
    D.Views().ShowAlarmWindow("Pressure too high");
    EXPECT_TRUE(W.Alarm->isVisible());
    EXPECT_EQ(W.Alarm->List()->item(0)->text(), "Pressure too high");
    D.Views().FreeAlarmWindow();
    EXPECT_FALSE(W.Alarm->isVisible());
    EXPECT_EQ(W.Alarm->List()->count(), 0);

    TQKValueWindowIntf* V = D.Views().CreateValueWindow();
    ASSERT_NE(dynamic_cast<TQKfoValue*>(V), nullptr);
    // The value window is given back through Release, while the options form below is owned by a
    // unique_ptr.
    V->Release();
    std::unique_ptr<TQKOptionsFormIntf> O(
        D.Views().CreateOptionsForm(TQKOptionsValues{}, TQKOptionsCallbacks{}));
    EXPECT_NE(O, nullptr);

    QStringList Asked;
    D.AskYesNo = [&](const QString& Q) {
        Asked << Q;
        return true;
    };
    EXPECT_TRUE(D.Views().Confirm("Really ?"));
    // With no function to ask, the answer is no, and the list keeps its single question.
    D.AskYesNo = nullptr;
    EXPECT_FALSE(D.Views().Confirm("Again ?"));
    EXPECT_EQ(Asked, QStringList({"Really ?"}));
}
