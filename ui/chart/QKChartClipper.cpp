#include "chart/QKChartClipper.h"

#include "chart/QKChartTypes.h"

#include <cmath>

using namespace QKChart;

void TQKPolylineSink::MoveTo(QPoint P)
{
    Flush();
    FCurrent.append(P);
    FPen = P;
}

void TQKPolylineSink::LineTo(QPoint P)
{
    if (FCurrent.isEmpty())
        FCurrent.append(FPen);
    FCurrent.append(P);
    FPen = P;
}

void TQKPolylineSink::Flush()
{
    if (FCurrent.size() >= 2)
        FLines.push_back(FCurrent);
    FCurrent.clear();
}

void TQKPolylineSink::Clear()
{
    FLines.clear();
    FCurrent.clear();
}

namespace {
// -1 below the band, 0 inside, +1 above.
int Side(int Y)
{
    return Y < ClipLow ? -1 : (Y > ClipHigh ? 1 : 0);
}

int EdgeOf(int S)
{
    return S < 0 ? ClipLow : ClipHigh;
}

// The point where segment A-B crosses the horizontal line y = Edge.
QPoint CrossY(QPoint A, QPoint B, int Edge)
{
    double X = A.x() + (double(B.x()) - A.x()) / (double(B.y()) - A.y()) * (double(Edge) - A.y());
    return QPoint(static_cast<int>(std::lround(X)), Edge);
}
} // namespace

void ClipPolylineY(const QPoint* P, int N, TQKPolylineSink& Sink)
{
    if (N <= 0)
        return;
    int PrevSide = Side(P[0].y());
    if (PrevSide == 0)
        Sink.MoveTo(P[0]);
    for (int i = 1; i < N; ++i) {
        int S = Side(P[i].y());
        const QPoint A = P[i - 1], B = P[i];
        if (PrevSide == 0 && S == 0) {
            Sink.LineTo(B);
        } else if (PrevSide == 0) {
            Sink.LineTo(CrossY(A, B, EdgeOf(S)));
        } else if (S == PrevSide) {
            // wholly beyond the same edge
        } else if (S == 0) {
            Sink.MoveTo(CrossY(A, B, EdgeOf(PrevSide)));
            Sink.LineTo(B);
        } else {
            Sink.MoveTo(CrossY(A, B, EdgeOf(PrevSide)));
            Sink.LineTo(CrossY(A, B, EdgeOf(S)));
        }
        PrevSide = S;
    }
    Sink.Flush();
}

namespace {
// Liang-Barsky: the part of A-B inside the square, as parameters T0 <= T1.
bool ClipSegment(QPoint A, QPoint B, double& T0, double& T1)
{
    const double Dx = double(B.x()) - A.x(), Dy = double(B.y()) - A.y();
    T0 = 0;
    T1 = 1;
    auto Edge = [&](double P, double Q) {
        if (P == 0)
            return Q >= 0;
        double R = Q / P;
        if (P < 0) {
            if (R > T1)
                return false;
            if (R > T0)
                T0 = R;
        } else {
            if (R < T0)
                return false;
            if (R < T1)
                T1 = R;
        }
        return true;
    };
    return Edge(-Dx, double(A.x()) - ClipLow) && Edge(Dx, double(ClipHigh) - A.x()) &&
           Edge(-Dy, double(A.y()) - ClipLow) && Edge(Dy, double(ClipHigh) - A.y());
}

QPoint At(QPoint A, QPoint B, double T)
{
    return QPoint(static_cast<int>(std::lround(A.x() + (double(B.x()) - A.x()) * T)),
                  static_cast<int>(std::lround(A.y() + (double(B.y()) - A.y()) * T)));
}

bool Inside(QPoint P)
{
    return P.x() >= ClipLow && P.x() <= ClipHigh && P.y() >= ClipLow && P.y() <= ClipHigh;
}
} // namespace

void ClipPolylineXY(const QPoint* P, int N, TQKPolylineSink& Sink)
{
    if (N <= 0)
        return;
    bool PenInside = Inside(P[0]);
    if (PenInside)
        Sink.MoveTo(P[0]);
    for (int i = 1; i < N; ++i) {
        double T0, T1;
        const QPoint A = P[i - 1], B = P[i];
        if (!ClipSegment(A, B, T0, T1)) {
            PenInside = false;
            continue;
        }
        // Entering from outside: the pen moves to the entry without drawing.
        if (!PenInside || T0 > 0)
            Sink.MoveTo(T0 > 0 ? At(A, B, T0) : A);
        QPoint End = T1 < 1 ? At(A, B, T1) : B;
        Sink.LineTo(End);
        PenInside = T1 >= 1;
    }
    Sink.Flush();
}
