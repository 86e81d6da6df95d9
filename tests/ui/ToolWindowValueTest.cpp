#include "controls/QKValueTextFit.h"
#include "core/QKIniFile.h"
#include "windows/QKfoValue.h"

#include <QLabel>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A text whose extent grows with the font as the digits do.
TQKTextMeasure Digits(int Chars)
{
    return [Chars](int Pixels) { return TQKTextExtent{Chars * Pixels / 2, Pixels + Pixels / 7}; };
}

} // namespace

TEST(ToolWindowValueTest, FittingEndsForAnyText)
{
    struct TCase
    {
        const char* Name;
        TQKTextMeasure Measure;
        int PanelWidth;
    };
    const TCase Cases[] = {
        {"empty text grows to the bound",
         [](int) {
             return TQKTextExtent{0, 0};
         },
         200},
        {"zero-width panel", Digits(5), 0},
        {"text that never narrows",
         [](int P) {
             return TQKTextExtent{1000, P};
         },
         100},
        {"text that never lowers",
         [](int) {
             return TQKTextExtent{1000, 50};
         },
         100},
        {"one narrow digit", Digits(1), 5000},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        const int Pixels = FitValueTextPixels(64, C.PanelWidth, C.Measure);
        EXPECT_GE(Pixels, 1);
        EXPECT_LE(Pixels, MaxValueFontPixels);
    }
    EXPECT_EQ(FitValueTextPixels(64, 200, [](int) { return TQKTextExtent{0, 0}; }), MaxValueFontPixels);
}

TEST(ToolWindowValueTest, FontGrowsToFillAndShrinksToFit)
{
    // 5 digits at P pixels are 2.5 P wide: the panel of 260 takes P = 100
    // (250 + 10 = 260 is no longer less than the width).
    EXPECT_EQ(FitValueTextPixels(64, 260, Digits(5)), 100);
    // The step that grows past the panel is taken back: at 101 the text
    // of 252 would reach 2 pixels beyond the 261 - 10 it may take.
    EXPECT_EQ(FitValueTextPixels(64, 261, Digits(5)), 100);
    // Too wide: one pixel at a time until it fits.
    EXPECT_EQ(FitValueTextPixels(64, 110, Digits(5)), 40);
    // Never below a text height of 11 pixels.
    const int Tiny = FitValueTextPixels(64, 12, Digits(5));
    EXPECT_EQ(Digits(5)(Tiny).Height, MinValueTextHeight);
}

TEST(ToolWindowValueTest, ALowPanelShrinksTheFontUntilTheDigitsFitItsHeight)
{
    // Wide enough for 100 pixels, but only 40 high.
    EXPECT_EQ(FitValueTextPixels(64, 260, Digits(5), 40), 35);
    // Never below a text height of 11 pixels, however low.
    EXPECT_EQ(Digits(5)(FitValueTextPixels(64, 260, Digits(5), 3)).Height, MinValueTextHeight);
    EXPECT_EQ(SmallestValueTextPixels(Digits(5)), 10);
}

TEST(ToolWindowValueTest, WindowWithoutStoredPlaceIsSizedToItsWidestText)
{
    QTemporaryDir Dir;
    TQKIniFile Ini(Dir.path() + "/v.ini");
    TQKfoValue W;
    W.CalcMaxTextSize("-999.99", "1234.567");
    EXPECT_EQ(W.SizingText(), "1234.567");
    W.ReadFromIni(Ini, "42TQK110", 300, 300);
    QFont Big(W.font());
    Big.setPixelSize(TQKfoValue::SizingFontPixels);
    EXPECT_EQ(W.width(), QFontMetrics(Big).horizontalAdvance("1234.567") + TQKfoValue::SizingExtraWidth);
    EXPECT_TRUE(W.Ready());
    EXPECT_EQ(W.ValuePanel()->font().pixelSize(), W.FontPixels());
}

TEST(ToolWindowValueTest, StoredPlaceKeepsItsSizeAndTheFontAdapts)
{
    QTemporaryDir Dir;
    TQKIniFile Ini(Dir.path() + "/v.ini");
    Ini.WriteInteger("S", "ValueWindowTop", 50);
    Ini.WriteInteger("S", "ValueWindowLeft", 60);
    Ini.WriteInteger("S", "ValueWindowWidth", 400);
    Ini.WriteInteger("S", "ValueWindowHeight", 120);
    TQKfoValue W;
    W.SetSizingText("12.345");
    W.ReadFromIni(Ini, "S", 300, 300);
    W.show();
    EXPECT_EQ(W.geometry(), QRect(60, 50, 400, 120));
    const int Wide = W.FontPixels();
    W.resize(150, 120);
    const int Narrow = W.FontPixels();
    EXPECT_LT(Narrow, Wide);
    // Narrower than the smallest font needs: the window keeps that room.
    W.resize(20, 120);
    EXPECT_GE(QFontMetrics(W.font()).height(), MinValueTextHeight);
    EXPECT_GT(W.width(), 20);
    EXPECT_LE(QFontMetrics(W.font()).horizontalAdvance("12.345"), W.ValuePanel()->contentsRect().width());
    W.SaveToIni(Ini, "S");
    EXPECT_EQ(Ini.ReadInteger("S", "ValueWindowWidth", 0), W.width());
}

TEST(ToolWindowValueTest, EmptyOrTinyTextsEndTheSizing)
{
    QTemporaryDir Dir;
    TQKIniFile Ini(Dir.path() + "/v.ini");
    for (const QString& Text : {QString(), QString("."), QString("1")}) {
        TQKfoValue W;
        W.SetSizingText(Text);
        W.ReadFromIni(Ini, "S", 300, 300);
        W.show();
        W.resize(2000, 100);
        EXPECT_LE(W.FontPixels(), MaxValueFontPixels);
        EXPECT_GE(W.FontPixels(), 1);
    }
}

TEST(ToolWindowValueTest, ClosingHidesAndTellsTheChannel)
{
    TQKfoValue W;
    int Closed = 0;
    W.OnClosed = [&] { ++Closed; };
    W.SetVisible(true);
    W.SetValueText("3.14");
    EXPECT_EQ(W.ValuePanel()->text(), "3.14");
    EXPECT_TRUE(W.close());
    EXPECT_FALSE(W.isVisible());
    EXPECT_EQ(Closed, 1);
}
