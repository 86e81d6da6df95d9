// "Fill Sampler" and "Empty Sampler": fill or empty while the sampler is
// idle, stop a running movement, and grey while the action is not possible.
#include "TypesFakes.h"

#include "samplers/QKFillingButtons.h"
#include "samplers/QKFillingTarget.h"

#include <QPainter>
#include <gtest/gtest.h>

namespace {

// Stands in for the filling component. The state the buttons ask for is set through plain flags,
// and the actions and updates they trigger are logged in Calls in the order they arrive.
class TFilling : public TQKTestControlling, public TQKFillingTarget
{
  public:
    explicit TFilling(TQKDeviceContext& D) : TQKTestControlling(D, 130, "Filling") {}
    bool ButtonBusy() const override { return Busy; }
    void SetButtonBusy(bool B) override { Busy = B; }
    bool DeviceIdle() const override { return Idle; }
    bool ProgramActive() const override { return Program; }
    bool IsFull() const override { return Full; }
    bool DepthProgramSwitching() const override { return Switching; }
    void SetFillAllowed(bool A) override { FillAllowed = A; }
    void SetEmptyAllowed(bool A) override { EmptyAllowed = A; }
    void SetStopAllowed(bool A) override { StopAllowed = A; }
    void FillSampler() override { Calls.push_back("fill"); }
    void EmptySampler() override { Calls.push_back("empty"); }
    void StopFilling() override { Calls.push_back("stop"); }
    void RepaintButtons() override { Calls.push_back("repaint"); }
    void UpdateFillingDialog() override { Calls.push_back("dialog"); }
    void UpdateProgramButtons() override { Calls.push_back("program"); }
    bool Busy = false, Idle = true, Program = false, Full = false, Switching = false;
    bool FillAllowed = false, EmptyAllowed = false, StopAllowed = false;
    std::vector<std::string> Calls;
};

// Both buttons act on the same target, so a busy state set by one also blocks the other.
class FillingButtons : public TypesTest
{
  protected:
    TFilling Filling{Device};
    TQK32786 Fill{Device};
    TQK32787 Empty{Device};

    void SetUp() override
    {
        Device.Connected = true;
        Fill.SetLink(TCompLink::Target, &Filling);
        Empty.SetLink(TCompLink::Target, &Filling);
    }
    // Clicks the middle of the name area, so that the event goes through the button's own mouse
    // handling and checks.
    void Click(TQKCommandButton& B)
    {
        TQKMouseEvent E;
        E.Pos = B.NameRect.center();
        B.MouseDown(E);
    }
};

} // namespace

TEST_F(FillingButtons, FillWhileIdleThenEverythingIsUpdated)
{
    Click(Fill);
    // The action comes first and the three updates after it, so these already show the new state.
    EXPECT_EQ(Filling.Calls, (std::vector<std::string>{"fill", "repaint", "dialog", "program"}));
    EXPECT_TRUE(Filling.Busy) << "cleared by the filling component's next frame";
    // The device is released again after the press, while the busy state of the buttons stays
    // until a frame arrives.
    EXPECT_FALSE(Device.IsBusy);
    Filling.Calls.clear();
    Click(Empty);
    EXPECT_TRUE(Filling.Calls.empty()) << "ignored while the last action is busy";
}

TEST_F(FillingButtons, FullSamplerCanOnlyBeEmptied)
{
    Filling.Full = true;
    // Asking a button also reports the result to the target, which is why the flag of the target
    // is checked right after each call.
    EXPECT_FALSE(Fill.ActionAllowed());
    EXPECT_FALSE(Filling.FillAllowed);
    EXPECT_TRUE(Empty.ActionAllowed());
    EXPECT_TRUE(Filling.EmptyAllowed);
    Click(Fill);
    EXPECT_TRUE(Filling.Calls.empty());
    Click(Empty);
    // Just the first call is compared; the updates follow the action.
    EXPECT_EQ(Filling.Calls.front(), "empty");
}

TEST_F(FillingButtons, RunningMovementIsStopped)
{
    // With a movement running, the same button turns into a stop: the stop is allowed and a click
    // sends it instead of emptying.
    Filling.Idle = false;
    EXPECT_TRUE(Empty.ActionAllowed());
    EXPECT_TRUE(Filling.StopAllowed);
    Click(Empty);
    EXPECT_EQ(Filling.Calls.front(), "stop");
}

TEST_F(FillingButtons, NothingWhileAProgramRunsOrTheDeviceIsBusy)
{
    Filling.Program = true;
    EXPECT_FALSE(Fill.ActionAllowed());
    EXPECT_FALSE(Empty.ActionAllowed());
    Filling.Program = false;
    // The device being busy blocks the action on its own, after the program flag has been cleared
    // again.
    Device.IsBusy = true;
    EXPECT_FALSE(Fill.ActionAllowed());
    Click(Fill);
    EXPECT_TRUE(Filling.Calls.empty());
    // Painting the button while its action is blocked must simply complete; the picture is not
    // compared.
    QImage Row(Fill.Width, Fill.Height, QImage::Format_RGB32);
    QPainter P(&Row);
    Fill.Paint(P);
}
