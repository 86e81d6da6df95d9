#pragma once
// Polylines with a cosmetic one-pixel solid pen, not antialiased, written
// straight into a 32-bit raster image. The pixels are those QPainter's raster
// engine sets for drawPolyline with such a pen (its square caps, the pixel it
// drops where one segment starts on the last pixel of the one before, the
// pixel it adds where a line turns back or would leave a hole, its clipping at
// the image's border and at a rectangular clip); it is faster because it skips
// the engine's general path and writes the colour without blending.

#include <QColor>
#include <QPoint>
#include <QPolygon>
#include <QRect>
#include <cstdint>
#include <vector>

class QImage;
class QPainter;

class TQKThinLinePainter
{
  public:
    // Draws into Image (Format_RGB32 or Format_ARGB32_Premultiplied) in the opaque colour Argb,
    // only inside Clip (which must lie in the image).
    TQKThinLinePainter(QImage& Image, const QRect& Clip, uint32_t Argb);

    // The pixels of drawPolyline(Points, N).
    void Polyline(const QPoint* Points, int N);

    // Draws Lines as Painter.drawPolyline would with a cosmetic QPen(Colour, 1); false, and nothing
    // drawn, when the painter or the colour is not one this covers (a device other than such an
    // image, antialiasing, a transformation, a clip other than one rectangle, another composition
    // mode, opacity or a colour that is not opaque).
    static bool Paint(QPainter& Painter, const std::vector<QPolygon>& Lines, const QColor& Colour);

  private:
    struct TPixel
    {
        int X, Y;
        bool operator==(const TPixel&) const = default;
    };

    void Segment(double X1, double Y1, double X2, double Y2, int Caps);
    // A segment in 26.6 fixed point by its major (M) and minor (N) coordinates, |dM| > |dN| (or
    // equal and across); Steep: the major axis is y.
    template <bool Steep> void Stroke(int M1, int N1, int M2, int N2, int Caps);
    // The pixels M, M+1, ... (at least one, before MEnd) along the major axis, the minor one at
    // N >> 16 growing by Inc per pixel.
    template <bool Steep> void Run(int M, int MEnd, int64_t N, int64_t Inc);
    // The last pixel and direction the closing segment of a closed polyline leaves for its first.
    void Closing(double X1, double Y1, double X2, double Y2);
    template <bool Steep> void ClosingStroke(int M1, int N1, int M2, int N2);
    // Whether a segment that starts at First, going Dir, repeats the last pixel (-1), leaves a hole
    // after it (+1) or neither (0).
    int Join(TPixel First, int Dir, bool AxisAligned) const;
    // Cuts the segment to the image widened by a pixel or two; false when nothing of it is left.
    bool ClipToDevice(double& X1, double& Y1, double& X2, double& Y2);
    // The same for one coordinate A (B follows along the segment) against Min..Max.
    bool ClipAxis(double& A1, double& B1, double& A2, double& B2, double Min, double Max);

    uint32_t* FBits;
    int64_t FStride; // in pixels
    QRect FClip;
    uint32_t FArgb;
    double FXMin, FXMax, FYMin, FYMax;
    // What the polyline's previous segment left.
    TPixel FLast{};
    int FLastDir = 0;
    bool FLastAxisAligned = false;
};
