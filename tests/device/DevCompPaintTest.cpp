// Rows paint onto any paint device: here an image, without a window.
#include "DevCompFakes.h"
#include "DevCompTestTypes.h"
#include "comp/QKDevCompContrScroll.h"
#include "comp/QKDevCompControllingGroup.h"
#include "comp/QKLED.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

// Works on pixels, because painting leaves nothing else to compare. Each test sets the component's
// state, renders it and counts colours in a rectangle.
class DevCompPaintTest : public ::testing::Test
{
  protected:
    QTemporaryDir Dir;
    TFakeDevice Device{Dir.filePath("Velmora3.INI")};

    // Magenta is the marker for pixels that Paint left alone. Painting can also lay out parts of a
    // component, so some tests call this just for that and drop the image.
    static QImage Render(TQKDevComp& C)
    {
        QImage Img(C.Width, C.Height, QImage::Format_RGB32);
        Img.fill(Qt::magenta);
        QPainter P(&Img);
        C.Paint(P);
        return Img;
    }
    // QRect's right() and bottom() are the last column and row inside the rectangle, hence the <=
    // in both loops. R has to lie within the image.
    static int CountPixels(const QImage& Img, const QRect& R, QColor C)
    {
        int N = 0;
        for (int Y = R.top(); Y <= R.bottom(); ++Y)
            for (int X = R.left(); X <= R.right(); ++X)
                N += Img.pixelColor(X, Y) == C;
        return N;
    }
    // Counts pixels in none of the given colours. This finds text without fixing its exact shape
    // or the shades of smoothed edges.
    static int CountNot(const QImage& Img, const QRect& R, std::initializer_list<QColor> Cs)
    {
        int N = 0;
        for (int Y = R.top(); Y <= R.bottom(); ++Y)
            for (int X = R.left(); X <= R.right(); ++X)
                N += std::find(Cs.begin(), Cs.end(), Img.pixelColor(X, Y)) == Cs.end();
        return N;
    }
};

} // namespace

TEST_F(DevCompPaintTest, ChannelRowShowsMarkColourStripValueAndUnit)
{
    TQKTest110 C(Device);
    C.CompColor = 0x00FF00; // green
    C.SetDecimals(1);
    C.AddSample(23);
    // Samples count from 1, so this puts the cursor on the one sample just added. Cursor 0 means
    // that there is none, which the end of the test uses.
    Device.Samples = Device.Cursor = 1;
    // The component has to be in Comps before SelectComponent runs, since the Selected flag is set
    // just for listed components. Without it the dot would be missing.
    Device.Comps = {&C};
    Device.SelectComponent(&C);
    const QImage Img = Render(C);

    EXPECT_EQ(CountPixels(Img, QRect(0, 0, 250, 22), Qt::magenta), 0) << "every pixel of the row is painted";
    EXPECT_GT(CountPixels(Img, QRect(0, 8, 5, 5), Qt::black), 10) << "selection dot";
    EXPECT_EQ(Img.pixelColor(83, 10), QColor(0, 255, 0)) << "colour strip at the value box's left";
    // Starts 10 pixels inside the value box to leave out the colour strip, and ends 2 pixels
    // before its right edge, so that on a white box just the digits count.
    const QRect Digits(C.ValueRect.left() + 10, 2, C.ValueRect.width() - 12, 18);
    EXPECT_GT(CountNot(Img, Digits, {Qt::white}), 20) << "value text";
    EXPECT_GT(CountNot(Img, ShrinkRect(C.UnitRect, 1), {ColorFromTColor(clBtnFace)}), 0) << "unit text";

    // Without a sample at the cursor the value box stays white.
    Device.Cursor = 0;
    EXPECT_EQ(CountNot(Render(C), Digits, {Qt::white}), 0);
}

// The unit column keeps its 39 pixels at the right (261 to 299), and the value box takes up the
// extra width. The tests add 1 to right() because QRect gives the last column inside.
TEST_F(DevCompPaintTest, ChannelRowFollowsTheWidth)
{
    TQKTest110 C(Device);
    C.SetCompWidth(300);
    EXPECT_EQ(C.ValueRect.right() + 1, 259);
    EXPECT_EQ(C.UnitRect.left(), 261);
    EXPECT_EQ(C.UnitRect.right() + 1, 300);
    EXPECT_EQ(C.NameRect.right() + 1, 78) << "the name keeps its width";
    EXPECT_EQ(Render(C).width(), 300);
}

TEST_F(DevCompPaintTest, ControllingRowShowsItsEdgeOnlyWhenHoveredAndNotBusy)
{
    TQKTestControlling A(Device, 105, "Clock");
    A.SetCompWidth(200);
    const QColor Face = ColorFromTColor(clBtnFace);
    // One row high and 100 wide, so a count of 100 means that the whole stretch has that colour.
    const QRect TopEdge(A.NameRect.left() + 40, 0, 100, 1);
    EXPECT_EQ(CountPixels(Render(A), TopEdge, Face), 100) << "idle: plain face";
    A.MouseEnter();
    EXPECT_EQ(CountPixels(Render(A), TopEdge, Qt::white), 100) << "hovered: raised edge";
    Device.IsBusy = true;
    EXPECT_EQ(CountPixels(Render(A), TopEdge, Face), 100) << "busy: no edge";
    Device.IsBusy = false;
    // The row is still hovered here, so the missing white comes from the press alone. Busy had to
    // be reset first, as it suppresses the edge.
    A.Pressed = true;
    EXPECT_EQ(CountPixels(Render(A), TopEdge, Qt::white), 0) << "pressed: sunken edge";
    EXPECT_GT(CountNot(Render(A), QRect(9, 4, 40, 12), {Face, Qt::white}), 0) << "the name is written";
}

TEST_F(DevCompPaintTest, GroupMemberDrawsACheckBoxAndGreysWhenDisabled)
{
    // The empty handler is enough, because this test attaches the member but never clicks it.
    class TSel : public TQKProgramSelectorIntf
    {
        void MemberClicked(TQKDevCompControllingGroup&) override {}
    } S;
    TQKDevCompControllingGroup M(Device, {157, "TQK157", "Program", "", clBlack, 0.0});
    M.SetCompWidth(200);
    M.AttachToSelector(&S);
    // With a width of 200 the box covers columns 184 to 195 and rows 4 to 17, which makes 12 * 14
    // = 168 pixels.
    const QRect Box(200 - 20 + 4, 4, 12, 14);
    EXPECT_EQ(CountPixels(Render(M), Box, Qt::white), 12 * 14) << "empty white box";
    M.SetChecked(true);
    EXPECT_GT(CountPixels(Render(M), Box, Qt::black), 5) << "the tick";
    M.SetChecked(false);
    M.GroupEnabled = false;
    EXPECT_EQ(CountPixels(Render(M), Box, ColorFromTColor(clSilver)), 12 * 14);
}

TEST_F(DevCompPaintTest, RunningBarBouncesInsideItsRectangle)
{
    TQKDevCompContrScroll V(Device, {158, "TQK158", "Valve", "", clBlack, 0.0});
    V.SetCompWidth(200);
    EXPECT_EQ(V.ScrollText, "Valve");
    V.SetScrollText("Flushing");
    V.SetScrolling(true);
    EXPECT_TRUE(V.ScrollTimer.isActive());
    // BarRect is worked out while painting, so one rendering has to come before the rectangle is
    // used.
    Render(V);
    ASSERT_FALSE(V.BarRect.isEmpty());
    // The farthest position at which the bar still fits: the width of the rectangle less the bar
    // and one more pixel.
    const int Span = V.BarRect.width() - (TQKDevCompContrScroll::BarWidth + 1);
    int MaxPos = 0;
    bool Reversed = false;
    // The ticks are called directly, so the test needs no event loop and no waiting. 400 of them
    // are enough to reach the right edge and turn round.
    for (int I = 0; I < 400; ++I) {
        V.TimerTick();
        EXPECT_GE(V.ScrollPos, 0);
        EXPECT_LE(V.ScrollPos, Span);
        MaxPos = std::max(MaxPos, V.ScrollPos);
        Reversed |= !V.ScrollForward;
    }
    EXPECT_EQ(MaxPos, Span) << "placed against the right edge";
    EXPECT_TRUE(Reversed);
    V.SetScrolling(false);
    EXPECT_FALSE(V.ScrollTimer.isActive());
}

TEST_F(DevCompPaintTest, RunningBarIsTwentyPixelsWideFromEitherEnd)
{
    TQKDevCompContrScroll V(Device, {158, "TQK158", "Valve", "", clBlack, 0.0});
    V.SetCompWidth(200);
    V.SetScrollText("Flushing");
    V.SetScrolling(true);
    Render(V);
    const QRect Bar = V.BarRect;
    ASSERT_FALSE(Bar.isEmpty());
    // The bar's pixels on its middle line: first and last column.
    const auto Span = [&] {
        const QImage Img = Render(V);
        const int Y = Bar.center().y();
        // -1 stands for "no bar pixel found", so a missing bar cannot pass for one at column 0.
        int First = -1, Last = -1;
        for (int X = 0; X < Img.width(); ++X)
            if (Img.pixelColor(X, Y) == ColorFromTColor(16758380)) {
                // First is set at the first hit and then kept, while Last moves on with each hit.
                First = First < 0 ? X : First;
                Last = X;
            }
        return std::make_pair(First, Last);
    };
    // Columns left + 1 to left + 20 are 20 pixels, as are right - 19 to right at the other end.
    // The bar must not be cut off at either side.
    EXPECT_EQ(Span(), std::make_pair(Bar.left() + 1, Bar.left() + 20)) << "at the start";
    // The direction turns when the bar reaches the right edge, so the loop stops with the bar
    // placed there.
    while (V.ScrollForward)
        V.TimerTick();
    EXPECT_EQ(Span(), std::make_pair(Bar.right() - 19, Bar.right())) << "against the right edge";
    V.SetScrolling(false);
    EXPECT_FALSE(V.ScrollTimer.isActive());
}

TEST_F(DevCompPaintTest, LedFlashesAndPaintsItsState)
{
    TQKLED L;
    QImage Img(TQKLED::Size, TQKLED::Size, QImage::Format_RGB32);
    auto Centre = [&] {
        // White is not one of the lamp's colours, so a colour from the previous painting cannot be
        // taken for the new one.
        Img.fill(Qt::white);
        QPainter P(&Img);
        L.Paint(P);
        return Img.pixelColor(5, 5);
    };
    EXPECT_EQ(Centre(), ColorFromTColor(clMaroon));
    L.Flash();
    EXPECT_TRUE(L.Timer.isActive());
    EXPECT_EQ(Centre(), ColorFromTColor(clRed));
    // Called by hand in place of waiting for the timer. It has to end the flash and stop the
    // timer, or the lamp would go on being switched off.
    L.FlashTimer();
    EXPECT_FALSE(L.Lit);
    EXPECT_FALSE(L.Timer.isActive());
    L.SetState(true);
    EXPECT_EQ(Centre(), ColorFromTColor(clRed));
}

TEST_F(DevCompPaintTest, ButtonRowPaintsItsFace)
{
    TQKTestButton B(Device);
    B.SetCompWidth(220);
    // 220 - 39 = 181: the unit column has the same width as in a channel row.
    EXPECT_EQ(B.UnitRect.left(), 181);
    const QImage Img = Render(B);
    EXPECT_GT(CountNot(Img, QRect(9, 4, 60, 12), {ColorFromTColor(clBtnFace)}), 0) << "caption";
}
