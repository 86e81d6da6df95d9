#include "chart/QKWidePenPainter.h"

#include <QPainter>
#include <QPen>
#include <algorithm>
#include <cstdlib>

void TQKWidePenPainter::AddSegment(QPoint A, QPoint B, bool CapA, bool CapB, int Width)
{
    const int Lo = Width / 2;
    // A step to the next column (or row) is a stair of two strokes, half a pixel off the line at most.
    if (std::abs(A.x() - B.x()) == 1 && A.y() != B.y()) {
        const int Mid = (A.y() + B.y()) / 2;
        AddStraight(A, QPoint(A.x(), Mid), CapA, false, Width);
        AddStraight(QPoint(B.x(), Mid), B, false, CapB, Width);
        return;
    }
    if (std::abs(A.y() - B.y()) == 1 && A.x() != B.x()) {
        const int Mid = (A.x() + B.x()) / 2;
        AddStraight(A, QPoint(Mid, A.y()), CapA, false, Width);
        AddStraight(QPoint(Mid, B.y()), B, false, CapB, Width);
        return;
    }
    if (A.x() != B.x() && A.y() != B.y()) {
        FSlanted.emplace_back(A, B);
        // The square cap of a curve's end, near enough.
        if (CapA)
            FRects.emplace_back(A.x() - Lo, A.y() - Lo, Width, Width);
        if (CapB)
            FRects.emplace_back(B.x() - Lo, B.y() - Lo, Width, Width);
        return;
    }
    AddStraight(A, B, CapA, CapB, Width);
}

void TQKWidePenPainter::AddStraight(QPoint A, QPoint B, bool CapA, bool CapB, int Width)
{
    const int Lo = Width / 2;
    // Only the curve's ends have caps, reaching half the pen beyond the point; inside the curve a
    // stroke ends at its point and the joins fill the corners.
    const bool Forward = A.x() < B.x() || A.y() < B.y();
    const QPoint P0 = Forward ? A : B, P1 = Forward ? B : A;
    const bool Cap0 = Forward ? CapA : CapB, Cap1 = Forward ? CapB : CapA;
    const bool Vertical = A.x() == B.x();
    QRect R;
    if (Vertical) {
        const int Top = P0.y() - (Cap0 ? Lo : 0), Bottom = P1.y() + (Cap1 ? Width - Lo : 1);
        R = QRect(P0.x() - Lo, Top, Width, Bottom - Top);
    } else {
        const int Left = P0.x() - (Cap0 ? Lo : 0), Right = P1.x() + (Cap1 ? Width - Lo : 1);
        R = QRect(Left, P0.y() - Lo, Right - Left, Width);
    }
    // The strokes of one column follow each other: one rectangle covers them.
    if (Vertical && !FRects.empty()) {
        QRect& Prev = FRects.back();
        if (Prev.left() == R.left() && Prev.width() == R.width() && R.top() <= Prev.bottom() + 1 &&
            R.bottom() >= Prev.top() - 1) {
            Prev = Prev.united(R);
            return;
        }
    }
    FRects.push_back(R);
}

void TQKWidePenPainter::Paint(QPainter& Painter, const std::vector<QPolygon>& Lines, const QColor& Colour,
                              int Width)
{
    FRects.clear();
    FSlanted.clear();
    for (const QPolygon& L : Lines) {
        const qsizetype Last = L.size() - 1;
        for (qsizetype i = 0; i < Last; ++i)
            AddSegment(L[i], L[i + 1], i == 0, i + 1 == Last, Width);
    }
    for (const QRect& R : FRects)
        Painter.fillRect(R, Colour);
    if (FSlanted.empty())
        return;
    Painter.setPen(QPen(Colour, Width, Qt::SolidLine, Qt::FlatCap));
    Painter.drawLines(FSlanted.data(), int(FSlanted.size()));
}
