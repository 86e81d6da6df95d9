#include "chart/QKThinLinePainter.h"

#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QRegion>
#include <algorithm>
#include <climits>
#include <cstdlib>
#include <utility>

namespace {
constexpr int NoPixel = INT_MIN;
// Directions of travel along the major axis of a segment.
constexpr int Down = 1, Up = 2, Right = 4, Left = 8;
constexpr int Vertical = Down | Up, Horizontal = Right | Left;
constexpr int CapStart = 1, CapFinish = 2;
// Below this step per major pixel (16.16) a segment counts as axis-aligned.
constexpr int64_t AxisAlignedStep = 1 << 14;

int SwapCaps(int Caps)
{
    return ((Caps & CapStart) << 1) | ((Caps & CapFinish) >> 1);
}

// Coordinates become 26.6 fixed point by truncation, as the raster engine takes them.
int Fixed6(double V)
{
    return static_cast<int>(V * 64.);
}

// The 16.16 change of the minor coordinate per unit of the major one.
int64_t Step(int Minor, int Major)
{
    return int64_t(Minor) * 65536 / Major;
}
} // namespace

TQKThinLinePainter::TQKThinLinePainter(QImage& Image, const QRect& Clip, uint32_t Argb)
    : FBits(reinterpret_cast<uint32_t*>(Image.bits())), FStride(Image.bytesPerLine() / 4),
      FClip(Clip & Image.rect()), FArgb(Argb), FXMin(-1), FXMax(Image.width() + 1), FYMin(-1),
      FYMax(Image.height() + 1)
{
}

bool TQKThinLinePainter::ClipAxis(double& A1, double& B1, double& A2, double& B2, double Min, double Max)
{
    // The start is moved onto the border; a cut end also forgets the last pixel.
    if (A1 < Min || A1 > Max) {
        const double Edge = A1 < Min ? Min : Max;
        if (A1 < Min ? A2 <= Min : A2 >= Max) {
            FLast.X = NoPixel;
            return false;
        }
        B1 += (B2 - B1) / (A2 - A1) * (Edge - A1);
        A1 = Edge;
    }
    if (A2 < Min || A2 > Max) {
        const double Edge = A2 < Min ? Min : Max;
        FLast.X = NoPixel;
        B2 += (B2 - B1) / (A2 - A1) * (Edge - A2);
        A2 = Edge;
    }
    return true;
}

bool TQKThinLinePainter::ClipToDevice(double& X1, double& Y1, double& X2, double& Y2)
{
    return ClipAxis(X1, Y1, X2, Y2, FXMin, FXMax) && ClipAxis(Y1, X1, Y2, X2, FYMin, FYMax);
}

int TQKThinLinePainter::Join(TPixel First, int Dir, bool AxisAligned) const
{
    if (FLast.X == NoPixel)
        return 0;
    if (First == FLast)
        return -1;
    const bool Diagonal = FLast.X != First.X && FLast.Y != First.Y;
    const bool Apart = std::abs(FLast.X - First.X) > 1 || std::abs(FLast.Y - First.Y) > 1;
    if (FLastDir != Dir && ((AxisAligned && FLastAxisAligned && Diagonal) || Apart))
        return 1;
    // Going on the same way but a row or column away: the start moves half a step.
    if (FLastDir == Dir && std::abs(FLast.X - First.X) <= 1 && std::abs(FLast.Y - First.Y) > 1)
        return 2;
    return 0;
}

void TQKThinLinePainter::Segment(double X1, double Y1, double X2, double Y2, int Caps)
{
    if (!ClipToDevice(X1, Y1, X2, Y2))
        return;
    const int A = Fixed6(X1), B = Fixed6(Y1), C = Fixed6(X2), D = Fixed6(Y2);
    if (std::abs(C - A) < std::abs(D - B))
        Stroke<true>(B, A, D, C, Caps);
    else if (C != A)
        Stroke<false>(A, B, C, D, Caps);
}

template <bool Steep> void TQKThinLinePainter::Stroke(int M1, int N1, int M2, int N2, int Caps)
{
    int Dir = Steep ? Down : Right;
    const bool Back = M1 > M2;
    if (Back) {
        std::swap(M1, M2);
        std::swap(N1, N2);
        Caps = SwapCaps(Caps);
        Dir = Steep ? Up : Left;
    }
    const int64_t Inc = Step(N2 - N1, M2 - M1);
    int64_t N = int64_t(N1) * 1024;
    // Turning back along the same axis: the turning pixel is drawn again as if capped.
    if ((FLastDir ^ (Steep ? Vertical : Horizontal)) == Dir)
        Caps |= Back ? CapFinish : CapStart;
    if (Caps & CapStart) {
        M1 -= 32;
        N -= Inc >> 1;
    }
    if (Caps & CapFinish)
        M2 += 32;
    int M = (M1 + 32) >> 6, MEnd = (M2 + 32) >> 6;
    // A start cap that reaches back onto the previous segment's last row (column) is taken back.
    if ((Caps & CapStart) && (Steep ? FLast.Y : FLast.X) == M + 1)
        ++M;
    if (M == MEnd)
        return;
    N += ((int64_t(M) * 64 + (Inc > 0 ? 32 : 0) - M1) * Inc) >> 6;
    const int64_t NEnd = N + (MEnd - M - 1) * Inc;
    TPixel First = Steep ? TPixel{int(N >> 16), M} : TPixel{M, int(N >> 16)};
    TPixel Last = Steep ? TPixel{int(NEnd >> 16), MEnd - 1} : TPixel{MEnd - 1, int(NEnd >> 16)};
    if (Back)
        std::swap(First, Last);
    const bool AxisAligned = std::abs(Inc) < AxisAlignedStep;
    // A repeated first pixel is left out, a hole after the last one filled, at the segment's start.
    const int J = Join(First, Dir, AxisAligned);
    if (J == 2) {
        N += Inc >> 1;
        const int LastN = int((Back ? N : N + (MEnd - M - 1) * Inc) >> 16);
        (Steep ? Last.X : Last.Y) = LastN;
    } else if (Back) {
        MEnd += J;
    } else {
        M -= J;
        N -= J * Inc;
    }
    FLastDir = Dir;
    FLastAxisAligned = AxisAligned;
    Run<Steep>(M, MEnd, N, Inc);
    FLast = Last;
}

template <bool Steep> void TQKThinLinePainter::Run(int M, int MEnd, int64_t N, int64_t Inc)
{
    // At least one pixel, even where the join left none.
    int Lo = M, Hi = std::max(MEnd, M + 1) - 1;
    const int MLow = Steep ? FClip.top() : FClip.left(), MHigh = Steep ? FClip.bottom() : FClip.right();
    const int NLow = Steep ? FClip.left() : FClip.top(), NHigh = Steep ? FClip.right() : FClip.bottom();
    if (Lo < MLow) {
        N += (MLow - Lo) * Inc;
        Lo = MLow;
    }
    Hi = std::min(Hi, MHigh);
    if (Lo > Hi)
        return;
    const int64_t NLast = N + (Hi - Lo) * Inc;
    const bool Inside = std::min(N, NLast) >> 16 >= NLow && std::max(N, NLast) >> 16 <= NHigh;
    const int64_t MajorStep = Steep ? FStride : 1, MinorStep = Steep ? 1 : FStride;
    uint32_t* Line = FBits + Lo * MajorStep;
    if (Inside && Inc == 0) {
        // A straight run: one pointer stepping along it.
        uint32_t* P = Line + (N >> 16) * MinorStep;
        for (int i = Lo; i <= Hi; ++i, P += MajorStep)
            *P = FArgb;
        return;
    }
    for (int i = Lo; i <= Hi; ++i, Line += MajorStep, N += Inc) {
        const int64_t Minor = N >> 16;
        if (Inside || (Minor >= NLow && Minor <= NHigh))
            Line[Minor * MinorStep] = FArgb;
    }
}

void TQKThinLinePainter::Closing(double X1, double Y1, double X2, double Y2)
{
    FLast = {NoPixel, NoPixel};
    if (!ClipToDevice(X1, Y1, X2, Y2))
        return;
    const int A = Fixed6(X1), B = Fixed6(Y1), C = Fixed6(X2), D = Fixed6(Y2);
    if (std::abs(C - A) < std::abs(D - B))
        ClosingStroke<true>(B, A, D, C);
    else if (C != A)
        ClosingStroke<false>(A, B, C, D);
}

template <bool Steep> void TQKThinLinePainter::ClosingStroke(int M1, int N1, int M2, int N2)
{
    const bool Back = M1 > M2;
    if (Back) {
        std::swap(M1, M2);
        std::swap(N1, N2);
    }
    const int64_t Inc = Step(N2 - N1, M2 - M1);
    int64_t N = int64_t(N1) * 1024;
    const int M = (M1 + 32) >> 6, MEnd = (M2 + 32) >> 6;
    if (M == MEnd)
        return;
    N += ((int64_t(M) * 64 + (Inc > 0 ? 32 : 0) - M1) * Inc) >> 6;
    const int LastM = Back ? M : MEnd - 1;
    const int64_t LastN = Back ? N : N + (MEnd - M - 1) * Inc;
    FLast = Steep ? TPixel{int(LastN >> 16), LastM} : TPixel{LastM, int(LastN >> 16)};
    FLastDir = Steep ? (Back ? Up : Down) : (Back ? Left : Right);
    FLastAxisAligned = std::abs(Inc) < AxisAlignedStep;
}

void TQKThinLinePainter::Polyline(const QPoint* P, int N)
{
    if (N < 2)
        return;
    FLast = {NoPixel, NoPixel};
    FLastDir = 0;
    FLastAxisAligned = false;
    // A polyline that ends where it began is drawn as a closed one: no caps, and its first segment
    // joins the closing one.
    const bool Closed = P[0] == P[N - 1];
    if (Closed) {
        const QPoint From = N > 2 ? P[N - 2] : P[N - 1];
        Closing(From.x(), From.y(), P[0].x(), P[0].y());
    }
    int Caps = Closed ? 0 : CapStart;
    for (int i = 1; i < N; ++i) {
        if (!Closed && i == N - 1)
            Caps |= CapFinish;
        Segment(P[i - 1].x(), P[i - 1].y(), P[i].x(), P[i].y(), Caps);
        Caps = 0;
    }
}

bool TQKThinLinePainter::Paint(QPainter& Painter, const std::vector<QPolygon>& Lines, const QColor& Colour)
{
    QPaintEngine* Engine = Painter.isActive() ? Painter.paintEngine() : nullptr;
    // Only a painter of its own on a raster image, with nothing between the points and the pixels.
    if (!Engine || Engine->type() != QPaintEngine::Raster || !Painter.device() ||
        Painter.device() != Engine->paintDevice() || Painter.device()->devType() != QInternal::Image ||
        !Engine->systemClip().isEmpty())
        return false;
    QImage& Image = *static_cast<QImage*>(Painter.device());
    if (Image.format() != QImage::Format_RGB32 && Image.format() != QImage::Format_ARGB32_Premultiplied)
        return false;
    if (Painter.deviceTransform().type() != QTransform::TxNone ||
        Painter.testRenderHint(QPainter::Antialiasing) ||
        Painter.compositionMode() != QPainter::CompositionMode_SourceOver || Painter.opacity() != 1.0)
        return false;
    // An opaque colour covers what was there; the image holds it as 8-bit premultiplied, which it
    // already is.
    const QRgba64 Rgba = Colour.rgba64();
    if (!Colour.isValid() || Rgba.alpha() != 65535)
        return false;
    QRect Clip = Image.rect();
    if (Painter.hasClipping()) {
        const QRegion Region = Painter.clipRegion();
        if (Region.rectCount() != 1)
            return false;
        Clip &= Region.boundingRect();
    }
    TQKThinLinePainter Raster(Image, Clip, Rgba.toArgb32());
    for (const QPolygon& L : Lines)
        Raster.Polyline(L.constData(), int(L.size()));
    return true;
}
