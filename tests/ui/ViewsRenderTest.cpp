// The time graph as it is drawn: curves in their channels' colours, a gap as
// an empty stretch, comment boxes in their kind's colour along the plot bottom,
// the frame under the curves.
#include "ViewsTestSupport.h"

#include <QImage>
#include <gtest/gtest.h>

using namespace ViewsTest;

namespace {
void AddComment(TQKDevice& D, int Sample, quint8 Kind)
{
    TMessData& M = D.CommentMarks[D.CommentMarks.Add()];
    M.Value = Start + Sample * Second;
    M.Tag = Kind;
}

int CountColour(const QImage& Img, const QRect& Area, TColor Colour)
{
    const QRgb Want = ColorFromTColor(Colour).rgb();
    int N = 0;
    for (int Y = Area.top(); Y <= Area.bottom(); ++Y)
        for (int X = Area.left(); X <= Area.right(); ++X)
            N += Img.pixel(X, Y) == Want;
    return N;
}

struct TRenderedGraph
{
    explicit TRenderedGraph(int Samples = 120) : R(Samples, 50, 70)
    {
        AddComment(R.D, 20, 2);
        AddComment(R.D, 85, 1);
        AddComment(R.D, 100, 3);
        R.ShowHost();
        R.D.SwitchView(vwTimeGraph);
        QCoreApplication::processEvents();
        Chart = &R.Graph()->Chart();
        Img = Chart->grab().toImage();
        Plot = Chart->ChartRect();
    }
    int XOf(int Sample) const { return Chart->BottomAxis().CalcPosValue(Start + Sample * Second); }

    TViewsRig R;
    TQKChart* Chart = nullptr;
    QImage Img;
    QRect Plot;
};
} // namespace

TEST(ViewsRender, CurvesInTheirChannelColours)
{
    TRenderedGraph G;
    ASSERT_GT(G.Plot.width(), 400) << "the graph fills the host";
    for (TColor C : {Green, Magenta, Navy})
        EXPECT_GT(CountColour(G.Img, G.Plot, C), 100) << std::hex << C;
}

TEST(ViewsRender, AGapIsAnEmptyStretch)
{
    TRenderedGraph G;
    // Samples 50..70 are a gap: nothing is drawn between the last sample before and the first after.
    const QRect Gap(G.XOf(51) + 1, G.Plot.top(), G.XOf(69) - G.XOf(51) - 2, G.Plot.height() - 12);
    ASSERT_GT(Gap.width(), 50);
    for (TColor C : {Green, Magenta, Navy})
        EXPECT_EQ(CountColour(G.Img, Gap, C), 0) << std::hex << C;
    // Right of the gap the curves go on.
    const QRect After(G.XOf(72), G.Plot.top(), G.XOf(90) - G.XOf(72), G.Plot.height());
    EXPECT_GT(CountColour(G.Img, After, Green), 10);
}

TEST(ViewsRender, CommentBoxesInTheirKindsColour)
{
    TRenderedGraph G;
    ASSERT_TRUE(G.R.Graph()->HasCommentSeries());
    const int Bottom = G.Plot.top() + G.Plot.height();
    const struct
    {
        int Sample;
        QColor Colour;
    } Boxes[] = {{20, Qt::red}, {85, Qt::yellow}, {100, Qt::blue}};
    for (const auto& B : Boxes) {
        EXPECT_EQ(QColor(G.Img.pixel(G.XOf(B.Sample) + 5, Bottom - 5)), B.Colour) << B.Sample;
        EXPECT_EQ(QColor(G.Img.pixel(G.XOf(B.Sample) - 5, Bottom - 5)), B.Colour) << B.Sample;
    }
}

TEST(ViewsRender, OnlyTheCurrentChannelsAxisIsShown)
{
    TRenderedGraph G;
    const auto& Axes = G.Chart->CustomAxes();
    int Visible = 0;
    for (const auto& A : Axes)
        Visible += A->Visible;
    EXPECT_EQ(Visible, 1);
    G.R.Sal->SelectChannel();
    EXPECT_EQ(G.R.D.CurrentChannel, G.R.Sal.get());
    Visible = 0;
    for (const auto& A : Axes)
        Visible += A->Visible;
    EXPECT_EQ(Visible, 1);
    EXPECT_EQ(G.R.Factory.StripColor(csLeft), Magenta) << "the strip shows the current channel";
}

TEST(ViewsRender, TheFrameLiesUnderTheCurvesInThePlotsEdgeColumns)
{
    // Several samples to a pixel column, as in a long view: the first and the last column hold some.
    TRenderedGraph G(4000);
    const QRgb Grey = QColor(Qt::gray).rgb();
    for (const int X : {G.Plot.left(), G.Plot.right()}) {
        SCOPED_TRACE(X);
        const QRect Column(X, G.Plot.top(), 1, G.Plot.height());
        EXPECT_GT(CountColour(G.Img, Column, Green), 0) << "the curve shows in the edge column";
        int Framed = 0;
        for (int Y = Column.top(); Y <= Column.bottom(); ++Y)
            Framed += G.Img.pixel(X, Y) == Grey;
        EXPECT_GT(Framed, G.Plot.height() / 2) << "the frame stays where no curve passes";
    }
}
