/*
 * Checks the spectrum bitmap at selected pixels and the conversion of colours to their stored
 * number and back. Columns run through the hues in segments of 31, and rows go from white at the
 * top through the pure hue at row 64 towards black.
 */
#include "controls/QKColorSpectrum.h"

#include <gtest/gtest.h>

namespace {

struct TPixelCase
{
    int Column, Row;
    int R, G, B;
};

// Within a segment the step is cut to a whole number: 255 / 31 gives 8, so column 30 reaches 30 *
// 8 = 240, and the next column starts the new segment at the full 255. Column 185 falls to 255 -
// 240 = 15 in the same way.
const TPixelCase kPixelCases[] = {
    {0, 64, 255, 0, 0},                             // red
    {30, 64, 255, 0, 240},                          // last column of the first segment
    {31, 64, 255, 0, 255},                          // magenta
    {62, 64, 0, 0, 255},                            // blue
    {93, 64, 0, 255, 255},                          // cyan
    {124, 64, 0, 255, 0},                           // green
    {155, 64, 255, 255, 0},                         // yellow
    {185, 64, 255, 15, 0},                          // last column
    {0, 0, 255, 255, 255},                          // row 0 white
    {93, 0, 255, 255, 255}, {0, 32, 255, 127, 127}, // half way to white: 0 + Trunc(255 / 64 * 32)
    {0, 127, 3, 0, 0},                              // nearly black: Trunc(255 / 64)
    {93, 96, 0, 127, 127},                          // half way to black
};

TEST(BuildColorSpectrum, PixelsFollowTheHueAndShadeRules)
{
    const QImage S = BuildColorSpectrum();
    ASSERT_EQ(S.width(), kSpectrumWidth);
    ASSERT_EQ(S.height(), kSpectrumHeight);
    for (const TPixelCase& C : kPixelCases)
        EXPECT_EQ(S.pixelColor(C.Column, C.Row), QColor(C.R, C.G, C.B)) << C.Column << "," << C.Row;
    // Row 0 has to be white for every hue, not just in the columns of the table.
    for (int Column = 0; Column < kSpectrumWidth; ++Column)
        EXPECT_EQ(S.pixelColor(Column, 0), QColor(Qt::white)) << Column;
}

TEST(TColor, StoredFormIsBgrWithThePaletteFlag)
{
    EXPECT_EQ(ColorToTColor(QColor(255, 0, 0)), 0x020000FFu);
    // Three different bytes show the swapped order, which pure red alone would not prove for green
    // and blue.
    EXPECT_EQ(ColorToTColor(QColor(0x12, 0x34, 0x56)), 0x02563412u);
    // The flag in the top byte must not leak into the colour.
    EXPECT_EQ(TColorToColor(0x02563412u), QColor(0x12, 0x34, 0x56));
}

} // namespace
