// The battery entry: levels and their colours, the symbol recoloured from
// its untouched bitmap, the runtime texts and the low-battery check.
#include "TypesFakes.h"

#include "channels/QKBatteryComponent.h"

#include <QPainter>
#include <gtest/gtest.h>

namespace {

class BatteryComponent : public TypesTest
{
  protected:
    // Made anew for each test, so a test starts from what the constructor leaves: level 0 and no
    // alarm raised yet.
    std::unique_ptr<TQK32767> Battery = Make<TQK32767>();
    // A pixel of the outline and one of the background of the symbol.
    QRgb Outline() const { return Battery->Symbol().pixel(0, 0); }
    // The last pixel of the top row lies outside the outline, which starts at the left corner.
    QRgb Ground() const { return Battery->Symbol().pixel(Battery->Symbol().width() - 1, 0); }
};

} // namespace

TEST_F(BatteryComponent, StartsGreyWithoutLevel)
{
    EXPECT_EQ(Battery->AkkuValue, 0);
    EXPECT_FALSE(Battery->AkkuVisible);
    EXPECT_TRUE(Battery->Visible);
    EXPECT_TRUE(Battery->IsRow);
    EXPECT_EQ(Battery->CompName, "Battery");
    EXPECT_FALSE(QImage(":/components/RC_AKKU.png").isNull()) << "the symbol comes from the resource";
    EXPECT_EQ(Outline(), TQK32767::LevelColor(0));
    EXPECT_EQ(Outline(), qRgb(192, 192, 192));
    EXPECT_EQ(Ground(), ColorFromTColor(clBtnFace).rgb());
}

TEST_F(BatteryComponent, LevelsAndColours)
{
    // 7 is stored as 5, the highest level, and levels 3 to 5 share one green. The order matters:
    // the levels go up, down to 1 and 0 and up again, so a colour left over from an earlier
    // recolouring would show.
    const struct
    {
        quint8 Set, Stored;
        QRgb Color;
    } Cases[] = {{1, 1, qRgb(255, 30, 2)},   {2, 2, qRgb(255, 201, 14)}, {3, 3, qRgb(97, 224, 135)},
                 {7, 5, qRgb(97, 224, 135)}, {1, 1, qRgb(255, 30, 2)},   {0, 0, qRgb(192, 192, 192)},
                 {4, 4, qRgb(97, 224, 135)}};
    for (const auto& C : Cases) {
        Battery->SetAkkuValue(C.Set);
        EXPECT_EQ(Battery->AkkuValue, C.Stored);
        // Every recolouring starts from the untouched bitmap: the outline
        // always takes the colour and the ground always the button face.
        EXPECT_EQ(Outline(), C.Color) << int(C.Set);
        EXPECT_EQ(Ground(), ColorFromTColor(clBtnFace).rgb()) << int(C.Set);
    }
}

TEST_F(BatteryComponent, SameLevelTwiceRecoloursNothing)
{
    Battery->SetAkkuValue(2);
    // Taken after the first call, which does repaint; the second call with the same level must not
    // add to it.
    const int Before = Device.Rows.Repaints;
    Battery->SetAkkuValue(2);
    EXPECT_EQ(Device.Rows.Repaints, Before);
}

TEST_F(BatteryComponent, ResetShowsTheNameAndKeepsTheColour)
{
    // The three parts are whether a level is known, the level and the voltage text.
    Battery->ShowDisplay({true, 3, "12.2"});
    EXPECT_EQ(Battery->Voltage, "12.2");
    EXPECT_TRUE(Battery->AkkuVisible);
    Battery->ResetDisplay();
    EXPECT_EQ(Battery->Voltage, "0");
    EXPECT_FALSE(Battery->AkkuVisible);
    EXPECT_EQ(Battery->AkkuValue, 0);
    // The level is back at 0, but the symbol still has the colour of level 3. After a reset the
    // colour therefore does not tell the level.
    EXPECT_EQ(Outline(), TQK32767::LevelColor(3));
}

TEST_F(BatteryComponent, RuntimeTexts)
{
    // The rows fit a full runtime of 7500 / current in hours: 156.25 gives 48, shown in hours, and
    // 150 gives 50, shown as 2 days. The remaining time is the share level / 5, so level 1 leaves
    // 50 / 5 = 10 hours. Each text picks its unit by itself. A current of zero or less gives four
    // empty texts, as no runtime can be worked out.
    const struct
    {
        double Current;
        quint8 Level;
        const char *Full, *FullUnit, *Remaining, *RemainingUnit;
    } Cases[] = {
        {156.25, 5, "~ 48", "[hours]", "~ 48", "[hours]"},
        {150.0, 5, "~ 2", "[days]", "~ 2", "[days]"},
        {150.0, 1, "~ 2", "[days]", "~ 10", "[hours]"},
        {0.0, 3, "", "", "", ""},
        {-5.0, 3, "", "", "", ""},
    };
    for (const auto& C : Cases) {
        Device.SummedCurrent = C.Current;
        Battery->SetAkkuValue(C.Level);
        const TQK32767::TRuntimeTexts T = Battery->RuntimeTexts();
        EXPECT_EQ(T.Full, C.Full) << C.Current;
        EXPECT_EQ(T.FullUnit, C.FullUnit) << C.Current;
        EXPECT_EQ(T.Remaining, C.Remaining) << C.Current << " " << int(C.Level);
        EXPECT_EQ(T.RemainingUnit, C.RemainingUnit) << C.Current;
    }
}

TEST_F(BatteryComponent, RuntimeGoesIntoTheDialog)
{
    Device.SummedCurrent = 150.0;
    TFakeComponentForm Form(Battery.get());
    // The factory hands out the local Form instead of a real dialog. It is captured by reference,
    // so it must outlive its use by the component.
    Device.Factory.Register(32767, [&](TQKDevComp&) { return &Form; });
    Battery->CreateControllingForm();
    // Label3 shows the current itself, the other labels the texts worked out from it.
    EXPECT_EQ(Form.Labels["Label3"], "~ 150");
    EXPECT_EQ(Form.Labels["Label4"], "~ 2");
    EXPECT_EQ(Form.Labels["Label9"], "[days]");
    // With the dialog open, a new level reaches the labels at once; no second call to open it is
    // needed.
    Battery->SetAkkuValue(1);
    EXPECT_EQ(Form.Labels["Label7"], "~ 10");
    EXPECT_EQ(Form.Labels["Label10"], "[hours]");
    // Form is destroyed at the end of the test, before Battery, so the pointer is cleared to leave
    // none dangling.
    Battery->ControllingForm = nullptr;
}

TEST_F(BatteryComponent, LowBatteryAlarmOncePerFallAndAtTheFirstSample)
{
    const double Limit = 11.0;
    // Already below at the first sample: raised.
    EXPECT_TRUE(Battery->LowBatteryAlarmDue(10.5, true, Limit));
    EXPECT_FALSE(Battery->LowBatteryAlarmDue(10.4, true, Limit));
    Battery->ResetDisplay();
    const struct
    {
        double V;
        bool Due;
    } Cases[] = {{11.2, false}, {11.0, true}, {10.9, false}, {11.3, false}, {10.8, true}};
    // The limit itself counts as low, so 11.0 raises the alarm. 10.9 is still the same fall and
    // stays quiet. 11.3 is above the limit again, which lets 10.8 raise the next one.
    for (const auto& C : Cases)
        EXPECT_EQ(Battery->LowBatteryAlarmDue(C.V, true, Limit), C.Due) << C.V;
    // With the check switched off the voltage does not matter, not even NaN.
    EXPECT_FALSE(Battery->LowBatteryAlarmDue(std::nan(""), false, Limit)) << "switched off";
}

TEST_F(BatteryComponent, SymbolClicksOnlyInControllingModeWithALevel)
{
    // A press needs both controlling mode and a known level. The same click is sent three times,
    // with one condition added each time, and only the last is taken.
    TQKMouseEvent E;
    E.Pos = Battery->NameRect.center();
    Battery->NameButtonDown(E);
    EXPECT_FALSE(Battery->Pressed);
    Device.Controlling = true;
    Battery->NameButtonDown(E);
    EXPECT_FALSE(Battery->Pressed) << "no level known";
    Battery->SetAkkuVisible(true);
    Battery->NameButtonDown(E);
    EXPECT_TRUE(Battery->Pressed);
}

TEST_F(BatteryComponent, PaintsTheSymbolWithItsBars)
{
    Battery->ShowDisplay({true, 2, "9.1"});
    // The image starts with undefined pixels, so the colours checked below must have been painted.
    // The painter is ended before the pixels are read.
    QImage Row(Battery->Width, Battery->Height, QImage::Format_RGB32);
    QPainter P(&Row);
    Battery->Paint(P);
    P.end();
    // The bars are 10 pixels apart, counted from 5 pixels inside the name area: 5 + 10 + 4 lies in
    // the second bar and 5 + 20 + 4 in the third. Level 2 fills two of them.
    const QRect N = Battery->NameRect;
    // The second bar is black, the third bar's place shows the ground.
    EXPECT_EQ(Row.pixel(N.left() + 5 + 10 + 4, N.top() + 10), qRgb(0, 0, 0));
    EXPECT_NE(Row.pixel(N.left() + 5 + 20 + 4, N.top() + 10), qRgb(0, 0, 0));
    EXPECT_EQ(Row.pixel(N.left() + 3, N.top() + 2), TQK32767::LevelColor(2));
}
