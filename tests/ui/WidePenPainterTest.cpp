#include "chart/QKWidePenPainter.h"

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <climits>
#include <cmath>
#include <gtest/gtest.h>

namespace {
constexpr int Side = 200;
const QColor Ink(Qt::blue);
using TLines = std::vector<QPolygon>;

QImage Blank()
{
    QImage Img(Side, Side, QImage::Format_RGB32);
    Img.fill(Qt::white);
    return Img;
}

QImage Plain(const TLines& Lines, int Width)
{
    QImage Img = Blank();
    QPainter P(&Img);
    P.setPen(QPen(Ink, Width));
    for (const QPolygon& L : Lines)
        P.drawPolyline(L);
    return Img;
}

QImage Fast(const TLines& Lines, int Width)
{
    QImage Img = Blank();
    QPainter P(&Img);
    TQKWidePenPainter W;
    W.Paint(P, Lines, Ink, Width);
    return Img;
}

bool Inked(const QImage& Img, int X, int Y)
{
    return X >= 0 && Y >= 0 && X < Side && Y < Side && Img.pixel(X, Y) != QColor(Qt::white).rgb();
}

// Pixels of A with no pixel of B within one pixel.
int Strays(const QImage& A, const QImage& B)
{
    int N = 0;
    for (int y = 0; y < Side; ++y)
        for (int x = 0; x < Side; ++x) {
            if (!Inked(A, x, y))
                continue;
            bool Near = false;
            for (int dy = -1; dy <= 1 && !Near; ++dy)
                for (int dx = -1; dx <= 1 && !Near; ++dx)
                    Near = Inked(B, x + dx, y + dy);
            N += !Near;
        }
    return N;
}

struct TRange
{
    int Lo = INT_MAX, Hi = INT_MIN;
};

// The inked range of every column (ByColumn) or row.
std::vector<TRange> Ranges(const QImage& Img, bool ByColumn)
{
    std::vector<TRange> R(Side);
    for (int y = 0; y < Side; ++y)
        for (int x = 0; x < Side; ++x)
            if (Inked(Img, x, y)) {
                TRange& T = R[ByColumn ? x : y];
                const int V = ByColumn ? y : x;
                T.Lo = std::min(T.Lo, V);
                T.Hi = std::max(T.Hi, V);
            }
    return R;
}

bool Empty(const TRange& R)
{
    return R.Lo > R.Hi;
}

// The range of Inner's column (or row) i lies within a pixel of the range Outer inks in columns i-1..i+1.
void ExpectRangeWithin(const std::vector<TRange>& Inner, const std::vector<TRange>& Outer, int i)
{
    if (Empty(Inner[i]))
        return;
    TRange Near;
    for (int j = std::max(i - 1, 0); j <= std::min(i + 1, Side - 1); ++j) {
        Near.Lo = std::min(Near.Lo, Outer[j].Lo);
        Near.Hi = std::max(Near.Hi, Outer[j].Hi);
    }
    ASSERT_FALSE(Empty(Near));
    EXPECT_GE(Inner[i].Lo, Near.Lo - 1);
    EXPECT_LE(Inner[i].Hi, Near.Hi + 1);
}

// Every column and row is inked over the same range, within a pixel either way.
void ExpectRangesClose(const QImage& Want, const QImage& Got, bool ByColumn)
{
    const std::vector<TRange> W = Ranges(Want, ByColumn), G = Ranges(Got, ByColumn);
    for (int i = 0; i < Side; ++i) {
        SCOPED_TRACE(testing::Message() << (ByColumn ? "column " : "row ") << i);
        ExpectRangeWithin(G, W, i);
        ExpectRangeWithin(W, G, i);
    }
}

// A decimated time curve: first, lowest, highest, last in every column, then a step to the next.
QPolygon DenseCurve(int X0, int X1)
{
    QPolygon L;
    unsigned Noise = 7;
    for (int x = X0; x <= X1; ++x) {
        Noise = Noise * 1103515245u + 12345u;
        const int Mid = 100 + int(40 * std::sin(x / 9.0));
        const int Spread = int(Noise >> 16) % 25;
        L << QPoint(x, Mid) << QPoint(x, Mid - Spread) << QPoint(x, Mid + Spread / 2) << QPoint(x, Mid + 3);
    }
    return L;
}

// A zoomed curve: one sample every few pixels, slanted segments only.
QPolygon SparseCurve(int X0, int X1, int Step)
{
    QPolygon L;
    for (int x = X0; x <= X1; x += Step)
        L << QPoint(x, 100 + int(60 * std::sin(x / 13.0)));
    return L;
}

const struct
{
    const char* Name;
    TLines Lines;
} Shapes[] = {
    {"dense", {DenseCurve(20, 180)}},
    {"sparse", {SparseCurve(10, 190, 7)}},
    {"steep_and_flat", {QPolygon({QPoint(10, 10), QPoint(12, 190), QPoint(14, 20), QPoint(100, 21),
                                  QPoint(180, 21), QPoint(180, 150), QPoint(30, 150)})}},
    {"runs_at_gaps", {DenseCurve(10, 60), SparseCurve(70, 120, 5), DenseCurve(130, 190)}},
};
} // namespace

TEST(WidePenPainter, PaintsWhatTheWidePenPaints)
{
    for (const auto& S : Shapes)
        for (int Width : {2, 3, 4}) {
            SCOPED_TRACE(testing::Message() << S.Name << " width " << Width);
            const QImage Want = Plain(S.Lines, Width), Got = Fast(S.Lines, Width);
            EXPECT_EQ(Strays(Got, Want), 0);
            EXPECT_EQ(Strays(Want, Got), 0);
            ExpectRangesClose(Want, Got, true);
            ExpectRangesClose(Want, Got, false);
        }
}

TEST(WidePenPainter, NothingWithoutSegments)
{
    // empty and one-point polylines, as a clipped curve may hand over
    const QImage Got = Fast({QPolygon(), QPolygon({QPoint(50, 50)})}, 3);
    EXPECT_EQ(Got, Blank());
}
