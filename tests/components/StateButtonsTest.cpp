// The recording and program buttons: their action, the operator's
// confirmation, and when they are usable.
#include "TypesFakes.h"

#include "memories/QKRecordingButtons.h"
#include "memories/QKRecordingTarget.h"
#include "programs/QKProgramButtons.h"
#include "programs/QKProgramTarget.h"

#include <QPainter>
#include <gtest/gtest.h>

namespace {

// The recording state is a plain flag here, so a test sees whether the button changed it through
// SetRecordingActive. Type 132 matches the commands On and Off of the fixture.
class TMemory : public TQKTestControlling, public TQKRecordingTarget
{
  public:
    explicit TMemory(TQKDeviceContext& D) : TQKTestControlling(D, 132, "Memory") {}
    bool RecordingActive() const override { return Active; }
    void SetRecordingActive(bool A) override { Active = A; }
    bool Active = false;
};

// ToggleProgram counts calls and leaves Active alone, so a click does not disturb the state a test
// has set up.
class TProgram : public TQKTestControlling, public TQKProgramTarget
{
  public:
    explicit TProgram(TQKDeviceContext& D) : TQKTestControlling(D, 129, "Program") {}
    bool ProgramActive() const override { return Active; }
    bool Switching() const override { return IsSwitching; }
    bool FillingBusy() const override { return Filling; }
    bool SamplerEmpty() const override { return Empty; }
    void ToggleProgram() override { ++Toggles; }
    bool Active = false, IsSwitching = false, Filling = false, Empty = true;
    int Toggles = 0;
};

class StateButtons : public TypesTest
{
  protected:
    TMemory Memory{Device};
    TProgram Program{Device};
    const QByteArray On = CompPayload(132, cmdRecordingOn);
    const QByteArray Off = CompPayload(132, cmdRecordingOff);

    void SetUp() override { Device.Connected = true; }
    // Presses and releases at the centre of the name area, the full gesture of a mouse click.
    void Click(TQKCommandButton& B)
    {
        TQKMouseEvent E;
        E.Pos = B.NameRect.center();
        B.MouseDown(E);
        B.MouseUp(E);
    }
};

} // namespace

TEST_F(StateButtons, RecordingOnAndOffAfterConfirmation)
{
    TQK32783 Button(Device);
    ASSERT_TRUE(Button.SetLink(TCompLink::Target, &Memory));
    // The instrument's replies must be registered before the click, since the button sends its
    // command during it.
    Device.Answer(On, CompPayload(132, 0x86));
    Device.Answer(Off, CompPayload(132, 0x88));
    Click(Button);
    EXPECT_TRUE(Memory.Active);
    EXPECT_TRUE(Device.Questions.empty()) << "switching on needs no question";

    Device.Sent.clear();
    Click(Button);
    // ConfirmAnswer has not been set yet, so the question counts as declined and recording goes
    // on.
    ASSERT_EQ(Device.Questions.size(), 1u);
    EXPECT_EQ(Device.Questions[0], "Do you really want to deactivate recording ?");
    EXPECT_TRUE(Device.Sent.empty()) << "declined";
    EXPECT_TRUE(Memory.Active);

    Device.ConfirmAnswer = true;
    Click(Button);
    ASSERT_EQ(Device.Sent.size(), 1u);
    EXPECT_EQ(Device.Sent[0], Off);
    EXPECT_FALSE(Memory.Active);
    EXPECT_FALSE(Device.IsBusy);
}

TEST_F(StateButtons, RecordingButtonUsesTheOpenDialogInControllingMode)
{
    TQK32783 Button(Device);
    Button.SetLink(TCompLink::Target, &Memory);
    TFakeComponentForm Dialog(&Memory);
    // With controlling mode on, the target selected and its dialog open, the click is handed to
    // the dialog by button name.
    Memory.ControllingForm = &Dialog;
    Memory.Selected = true;
    Device.Controlling = true;
    Click(Button);
    EXPECT_TRUE(Device.Sent.empty()) << "the dialog sends the command";
    EXPECT_EQ(Dialog.Clicks, std::vector<QString>{"buRecordingOnOff"});
    // The dialog is a local and dies before Memory, a fixture member; the pointer must not outlast
    // it.
    Memory.ControllingForm = nullptr;
}

TEST_F(StateButtons, DepthProgramButtonFollowsTheSamplerState)
{
    TQK32785 Button(Device);
    Button.SetLink(TCompLink::Target, &Program);
    // An active program can be stopped unless it is switching or filling; an idle one can be
    // started if the sampler is empty and not filling.
    const struct
    {
        bool Active, Switching, Filling, Empty, Allowed;
    } Cases[] = {{true, false, false, false, true},   {true, true, false, true, false},
                 {true, false, true, true, false},    {false, false, false, true, true},
                 {false, false, false, false, false}, {false, false, true, true, false}};
    for (const auto& C : Cases) {
        Program.Active = C.Active;
        Program.IsSwitching = C.Switching;
        Program.Filling = C.Filling;
        Program.Empty = C.Empty;
        const int Before = Program.Toggles;
        Click(Button);
        EXPECT_EQ(Program.Toggles - Before, C.Allowed ? 1 : 0)
            << C.Active << C.Switching << C.Filling << C.Empty;
    }
}

TEST_F(StateButtons, PressureProgramStartsOnlyAtTripPositionZero)
{
    TQK32798 Button(Device);
    Button.SetLink(TCompLink::Target, &Program);
    Device.Trip = 2;
    Click(Button);
    EXPECT_EQ(Program.Toggles, 0);
    Program.Active = true;
    Click(Button);
    EXPECT_EQ(Program.Toggles, 1) << "a running program can always be stopped";
}

TEST_F(StateButtons, SelectorButtonFollowsTheStatusFlags)
{
    TQK32795 Button(Device);
    Button.SetLink(TCompLink::Target, &Program);
    Device.Flags = 0x28;
    // The argument holds the flags in force before the change, while Device.Flags already has the
    // new ones.
    Button.StatusFlagsChanged(0);
    EXPECT_TRUE(Button.ActionAllowed()) << "program active with the cylinder alarm";
    // 0x28 and 0x09 have bit 0x08 in common: beside 0x20 the action is allowed, beside 0x01 it is
    // refused.
    Device.Flags = 0x09;
    Button.StatusFlagsChanged(0x28);
    EXPECT_FALSE(Button.ActionAllowed());
    Click(Button);
    EXPECT_EQ(Program.Toggles, 0);
    Device.Flags = 0x00;
    Button.StatusFlagsChanged(0x09);
    Click(Button);
    EXPECT_EQ(Program.Toggles, 1);
    // Faces draw in every state.
    QImage Row(Button.Width, Button.Height, QImage::Format_RGB32);
    // The painter is declared after the image and so ends before it; nothing is compared, the
    // drawing only has to run through.
    QPainter P(&Row);
    Button.Paint(P);
}
