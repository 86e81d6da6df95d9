/*
 * Checks the colour field: which clicks and drags pick a colour, which spectrum pixel they take,
 * and that the bitmap is painted where it is picked. Mouse events go to a shown widget, and the
 * callback collects the picked colours in a list that the tests clear before each step. A press
 * has to start inside the field; once it has, a drag may go beyond and is held to the nearest
 * edge.
 */
#include "controls/QKColorSelect.h"
#include "controls/QKColorSpectrum.h"

#include <gtest/gtest.h>

#include <QTest>

#include <vector>

namespace {

class ColorSelectFixture : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        Field.SetSpectrum(&Spectrum);
        Field.OnColorChanged = [this](const QColor& C) { Picked.push_back(C); };
        Field.show();
    }

    // Declared before Field, so it is destroyed after it; Field was given its address.
    QImage Spectrum = BuildColorSpectrum();
    TQKColorSelect Field;
    std::vector<QColor> Picked;
};

struct TClickCase
{
    int X, Y;
    bool Picks;
    int Column, Row; // the spectrum pixel picked
};

// The inside runs from 1 to 185 across and 1 to 128 down, and the pixel at 0 is border. Widget and
// bitmap coordinates are equal, without an offset of one.
const TClickCase kClickCases[] = {
    {93, 64, true, 93, 64},
    {1, 1, true, 1, 1},
    {185, 127, true, 185, 127},
    // The last row of the field lies beyond the bitmap: its nearest row is taken.
    {50, 128, true, 50, 127},
    {0, 64, false, 0, 0},
    {93, 0, false, 0, 0},
    {186, 64, false, 0, 0},
    {93, 129, false, 0, 0},
};

TEST_F(ColorSelectFixture, ClicksPickInsideTheFieldOnly)
{
    for (const TClickCase& C : kClickCases) {
        Picked.clear();
        QTest::mousePress(&Field, Qt::LeftButton, Qt::NoModifier, QPoint(C.X, C.Y));
        QTest::mouseRelease(&Field, Qt::LeftButton, Qt::NoModifier, QPoint(C.X, C.Y));
        // One pick for press and release together: the release must not report the colour again.
        ASSERT_EQ(Picked.size(), C.Picks ? 1u : 0u) << C.X << "," << C.Y;
        if (C.Picks) {
            EXPECT_EQ(Picked[0], Spectrum.pixelColor(C.Column, C.Row)) << C.X << "," << C.Y;
            EXPECT_EQ(Field.SelectedColor(), Picked[0]);
        }
    }
}

TEST_F(ColorSelectFixture, RightClickSelectsNothing)
{
    QTest::mousePress(&Field, Qt::RightButton, Qt::NoModifier, QPoint(93, 64));
    QTest::mouseRelease(&Field, Qt::RightButton, Qt::NoModifier, QPoint(93, 64));
    EXPECT_TRUE(Picked.empty());
    // Red is the colour selected before any pick.
    EXPECT_EQ(Field.SelectedColor(), QColor(255, 0, 0));
}

TEST_F(ColorSelectFixture, DraggingBeyondTheFieldKeepsTheEdgeColour)
{
    const struct
    {
        // To is the mouse position, Pixel the spectrum pixel expected for it. Rows end at 127, the
        // last of the bitmap, and both axes start at 1.
        QPoint To;
        QPoint Pixel;
    } kDrags[] = {
        {QPoint(-50, 64), QPoint(1, 64)},       {QPoint(400, 64), QPoint(185, 64)},
        {QPoint(93, -10), QPoint(93, 1)},       {QPoint(93, 500), QPoint(93, 127)},
        {QPoint(1000, 1000), QPoint(185, 127)},
    };
    // The drag starts inside the field; without this press the moves would not belong to a drag.
    QTest::mousePress(&Field, Qt::LeftButton, Qt::NoModifier, QPoint(93, 64));
    for (const auto& D : kDrags) {
        // Drops the colour picked by the press or by the move before.
        Picked.clear();
        // Qt move events carry NoButton as the button that changed, while the held left button is
        // given in the button state.
        QMouseEvent Move(QEvent::MouseMove, D.To, Field.mapToGlobal(D.To), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(&Field, &Move);
        ASSERT_EQ(Picked.size(), 1u);
        EXPECT_EQ(Picked[0], Spectrum.pixelColor(D.Pixel)) << D.To.x() << "," << D.To.y();
    }
    QTest::mouseRelease(&Field, Qt::LeftButton, Qt::NoModifier, QPoint(93, 64));
}

TEST(TQKColorSelect, WithoutSpectrumNothingIsPicked)
{
    TQKColorSelect Field;
    int Calls = 0;
    Field.OnColorChanged = [&](const QColor&) { ++Calls; };
    // This point picks a colour when a spectrum is set, so only the missing bitmap can stop it.
    QTest::mousePress(&Field, Qt::LeftButton, Qt::NoModifier, QPoint(93, 64));
    QTest::mouseRelease(&Field, Qt::LeftButton, Qt::NoModifier, QPoint(93, 64));
    EXPECT_EQ(Calls, 0);
}

TEST_F(ColorSelectFixture, PaintsTheSpectrumFromOneOne)
{
    const QImage Shot = Field.grab().toImage();
    // The same point has to show the colour that a click there would pick.
    EXPECT_EQ(Shot.pixelColor(93, 64), Spectrum.pixelColor(93, 64));
    EXPECT_EQ(Shot.pixelColor(185, 127), Spectrum.pixelColor(185, 127));
}

} // namespace
