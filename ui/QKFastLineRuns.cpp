/*
 * Turns the visible samples of a curve into clipped polylines in the sink. Both collectors walk
 * two lists in contiguous spans, the inner walk cut to the outer span so that records of the same
 * index meet, and feed pixel points to TRunBuilder. A gap ends the run there, so the curve is
 * broken and not bridged. Buffer holds just the points of the current run.
 */
#include "QKFastLineRuns.h"

#include "QKChartAxis.h"
#include "QKChartSpan.h"

#include <algorithm>
#include <climits>

namespace
{
using TClipFn = void (*)(const QPoint*, int, TQKPolylineSink&);

// Gathers one unbroken run of points. With ByColumn, consecutive samples on the same X shrink to
// at most four points (first, both extremes, last), which keeps the column's full height however
// many samples fall on it.
class TRunBuilder
{
public:
    TRunBuilder(std::vector<QPoint>& Buffer, TQKPolylineSink& Sink, TClipFn Clip, bool ByColumn)
        : FBuf(Buffer), FSink(Sink), FClip(Clip), FByColumn(ByColumn)
    {
        FBuf.clear();
    }

    void Add(int X, int Y)
    {
        if (!FByColumn) {
            Emit(X, Y);
            return;
        }
        if (FHaveColumn && X == FColX) {
            // FSeq numbers the samples of a column so that the extremes are drawn in the order
            // they came. Rows 5, 9, 2, 6 give the maximum at 1 and the minimum at 2, and
            // FlushColumn emits 5, 9, 2, 6.
            ++FSeq;
            FLast = Y;
            if (Y < FMin) {
                FMin = Y;
                FMinSeq = FSeq;
            }
            if (Y > FMax) {
                FMax = Y;
                FMaxSeq = FSeq;
            }
            return;
        }
        FlushColumn();
        FHaveColumn = true;
        FColX = X;
        FFirst = FLast = FMin = FMax = Y;
        FSeq = FMinSeq = FMaxSeq = 0;
    }

    // A gap or the end of the range: the collected run is drawn.
    void EndRun()
    {
        FlushColumn();
        // A single point makes no line, so a lone sample between two gaps is not drawn.
        if (FBuf.size() >= 2)
            FClip(FBuf.data(), static_cast<int>(FBuf.size()), FSink);
        FBuf.clear();
    }

private:
    void Emit(int X, int Y)
    {
        // A point on the same pixel as its predecessor adds nothing.
        if (!FBuf.empty() && FBuf.back().x() == X && FBuf.back().y() == Y)
            return;
        FBuf.emplace_back(X, Y);
    }

    void FlushColumn()
    {
        if (!FHaveColumn)
            return;
        Emit(FColX, FFirst);
        // In a flat column both numbers are 0 and Emit drops the repeats, which leaves one point.
        if (FMinSeq <= FMaxSeq) {
            Emit(FColX, FMin);
            Emit(FColX, FMax);
        } else {
            Emit(FColX, FMax);
            Emit(FColX, FMin);
        }
        Emit(FColX, FLast);
        FHaveColumn = false;
    }

    std::vector<QPoint>& FBuf;
    TQKPolylineSink& FSink;
    TClipFn FClip;
    bool FByColumn;
    bool FHaveColumn = false;
    int FColX = 0, FFirst = 0, FLast = 0, FMin = 0, FMax = 0;
    int FSeq = 0, FMinSeq = 0, FMaxSeq = 0;
};

int EndIndex(const TQKMessDataList& A, const TQKMessDataList& B, int LastVisible)
{
    // The end is exclusive, and the shorter list limits it because both are read by the same
    // index.
    return std::min({LastVisible + 1, A.Count(), B.Count()});
}
} // namespace

void CollectTimeCurve(const TQKMessDataList& XList, const TQKMessDataList& YList, const TQKChartAxis& VertAxis,
                      int FirstVisible, int LastVisible, std::vector<QPoint>& Buffer, TQKPolylineSink& Sink)
{
    const int First = std::max(FirstVisible, 0);
    const int End = EndIndex(XList, YList, LastVisible);
    if (End - First <= 1)
        return;
    Buffer.reserve(std::min(End - First, 8192));
    TRunBuilder Run(Buffer, Sink, ClipPolylineY, true);
    const double Scale = VertAxis.PixelScale(), Offset = VertAxis.PixelOffset();
    ForEachSpan(YList, First, End, [&](const TMessData* Y, int YStart, int YCount) {
        ForEachSpan(XList, YStart, YStart + YCount, [&](const TMessData* X, int XStart, int N) {
            // An inner span can start inside the outer one: with YStart 100 and XStart 140, the
            // matching value record is Y + 40.
            const TMessData* Yq = Y + (XStart - YStart);
            for (int k = 0; k < N; ++k) {
                // Gaps count in the value list alone here; the X record supplies just its pixel
                // column.
                if (Yq[k].Gap) {
                    Run.EndRun();
                    continue;
                }
                Run.Add(X[k].PixelPos, FastPixel(Offset + Yq[k].Value * Scale));
            }
        });
    });
    Run.EndRun();
}

void CollectPressureCurve(const TQKMessDataList& XList, const TQKChartAxis& HorzAxis,
                          const TQKMessDataList& PressureList, int FirstVisible, int LastVisible,
                          std::vector<QPoint>& Buffer, TQKPolylineSink& Sink)
{
    const int First = std::max(FirstVisible, 0);
    const int End = EndIndex(XList, PressureList, LastVisible);
    if (End - First <= 1)
        return;
    Buffer.reserve(std::min(End - First, 8192));
    // No column reduction here: X comes from a value and can run back and forth, so a point is
    // dropped only when it repeats its predecessor's pixel.
    TRunBuilder Run(Buffer, Sink, ClipPolylineXY, false);
    const double Scale = HorzAxis.PixelScale(), Offset = HorzAxis.PixelOffset();
    ForEachSpan(PressureList, First, End, [&](const TMessData* Y, int YStart, int YCount) {
        ForEachSpan(XList, YStart, YStart + YCount, [&](const TMessData* X, int XStart, int N) {
            const TMessData* Yq = Y + (XStart - YStart);
            for (int k = 0; k < N; ++k) {
                // A sample missing from either list breaks the curve.
                if (Yq[k].Gap || X[k].Gap) {
                    Run.EndRun();
                    continue;
                }
                Run.Add(FastPixel(Offset + X[k].Value * Scale), Yq[k].PixelPos);
            }
        });
    });
    Run.EndRun();
}
