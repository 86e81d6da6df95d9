#include "chart/QKFastLineRuns.h"

#include "chart/QKChartAxis.h"
#include "chart/QKChartSpan.h"
#include "core/QKBlendRecords.h"
#include "core/QKListExtremes.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace {
// Pressure curve runs: consecutive duplicate pixels dropped, XY clipped.
class TRunBuilder
{
  public:
    TRunBuilder(std::vector<QPoint>& Buffer, TQKPolylineSink& Sink) : FBuf(Buffer), FSink(Sink)
    {
        FBuf.clear();
    }

    void Add(int X, int Y)
    {
        // A point on the same pixel as its predecessor adds nothing.
        if (!FBuf.empty() && FBuf.back().x() == X && FBuf.back().y() == Y)
            return;
        FBuf.emplace_back(X, Y);
    }

    // A gap or the end of the range: the collected run is drawn.
    void EndRun()
    {
        if (FBuf.size() >= 2)
            ClipPolylineXY(FBuf.data(), static_cast<int>(FBuf.size()), FSink);
        FBuf.clear();
    }

  private:
    std::vector<QPoint>& FBuf;
    TQKPolylineSink& FSink;
};

int EndIndex(const TQKMessDataList& A, const TQKMessDataList& B, int LastVisible)
{
    return std::min({LastVisible + 1, A.Count(), B.Count()});
}
} // namespace

namespace {
// One pixel column of a time curve, kept as values: first, lowest, highest and last.
// All its points share one x, so the line through them covers exactly lowest..highest
// whatever their order; values map to pixels monotonically, so only these four become pixels.
struct TColumn
{
    bool Open = false;
    int X = 0;
    double First = 0, Last = 0, Min = 0, Max = 0;
};

class TTimeRun
{
  public:
    TTimeRun(std::vector<QPoint>& Buffer, TQKPolylineSink& Sink, double Scale, double Offset)
        : FBuf(Buffer), FSink(Sink), FScale(Scale), FOffset(Offset)
    {
        FBuf.clear();
    }

    // Samples First..Last of one column, all without gap.
    void Add(int X, double First, double Min, double Max, double Last)
    {
        if (FCol.Open && FCol.X == X) {
            FCol.Min = Min < FCol.Min ? Min : FCol.Min;
            FCol.Max = Max > FCol.Max ? Max : FCol.Max;
            FCol.Last = Last;
            return;
        }
        FlushColumn();
        FCol = {true, X, First, Last, Min, Max};
    }

    // A gap or the end of the range: the collected run is drawn.
    void EndRun()
    {
        FlushColumn();
        if (FBuf.size() >= 2)
            ClipPolylineY(FBuf.data(), static_cast<int>(FBuf.size()), FSink);
        FBuf.clear();
    }

  private:
    void FlushColumn()
    {
        if (!FCol.Open)
            return;
        // Towards the nearer extreme first, so the column is one stroke down or up.
        const bool DownFirst = std::abs(FCol.First - FCol.Min) <= std::abs(FCol.First - FCol.Max);
        Emit(FCol.X, FCol.First);
        Emit(FCol.X, DownFirst ? FCol.Min : FCol.Max);
        Emit(FCol.X, DownFirst ? FCol.Max : FCol.Min);
        Emit(FCol.X, FCol.Last);
        FCol.Open = false;
    }

    void Emit(int X, double V)
    {
        const int Y = FastPixel(FOffset + V * FScale);
        // A point on the same pixel as its predecessor adds nothing.
        if (!FBuf.empty() && FBuf.back().x() == X && FBuf.back().y() == Y)
            return;
        FBuf.emplace_back(X, Y);
    }

    std::vector<QPoint>& FBuf;
    TQKPolylineSink& FSink;
    double FScale, FOffset;
    TColumn FCol;
};

// Lowest and highest value of Y[K..J) and whether one of them is a gap; a NaN never becomes an
// extreme unless it is Y[K].
bool ColumnExtremes(const TMessData* Y, int K, int J, double& Min, double& Max)
{
    Min = Max = Y[K].Value;
    return BlendRecords<false>(Y + K, J - K, Min, Max);
}

// Starts (ascending, relative to XBase) where the pixel columns begin, Pixels their x pixels.
void PlainColumns(TTimeRun& Run, const int* Pixels, const int* Starts, int StartCount, int XBase,
                  const TQKMessDataList& YList, int First, int End)
{
    int c = static_cast<int>(std::upper_bound(Starts, Starts + StartCount, First - XBase) - Starts);
    ForEachSpan(YList, First, End, [&](const TMessData* Y, int YStart, int N) {
        int k = 0;
        while (k < N) {
            // The samples of one pixel column (cut at the end of the span), one tight pass for their
            // extremes.
            const int I = YStart + k;
            while (c < StartCount && Starts[c] + XBase <= I)
                ++c;
            const int ColumnEnd = c < StartCount ? Starts[c] + XBase : End;
            const int j = std::min(ColumnEnd, YStart + N) - YStart;
            const int X = Pixels[c - 1];
            double Min, Max;
            if (!ColumnExtremes(Y, k, j, Min, Max)) {
                Run.Add(X, Y[k].Value, Min, Max, Y[j - 1].Value);
            } else {
                for (int i = k; i < j; ++i) {
                    if (Y[i].Gap)
                        Run.EndRun();
                    else
                        Run.Add(X, Y[i].Value, Y[i].Value, Y[i].Value, Y[i].Value);
                }
            }
            k = j;
        }
    });
}

// Asks for the memory of the extremes block holding record I.
void PrefetchBlock(const TQKMessDataList& YList, int I)
{
    int Length = 0;
    const char* P = reinterpret_cast<const char*>(YList.Run(I & ~(TQKListExtremes::Block - 1), Length));
    for (int b = 0; b < TQKListExtremes::Block * int(sizeof(TMessData)); b += 64)
        __builtin_prefetch(P + b);
}

void TimeCurveLoop(const int* Pixels, const int* Starts, int StartCount, int XBase,
                   const TQKMessDataList& YList, const TQKChartAxis& VertAxis, int First, int End,
                   std::vector<QPoint>& Buffer, TQKPolylineSink& Sink)
{
    Buffer.reserve(std::min(End - First, 8192));
    TTimeRun Run(Buffer, Sink, VertAxis.PixelScale(), VertAxis.PixelOffset());
    // Columns that hold whole blocks of the list's extremes take them from there; the others, and
    // those with a gap, go through the records.
    constexpr int Dense = 2 * TQKListExtremes::Block;
    const int Valid = std::min(YList.ExtremesValid(), End);
    if (Valid - First < Dense ||
        static_cast<qint64>(End - First) < static_cast<qint64>(StartCount) * TQKListExtremes::Block) {
        PlainColumns(Run, Pixels, Starts, StartCount, XBase, YList, First, End);
        Run.EndRun();
        return;
    }
    int c = static_cast<int>(std::upper_bound(Starts, Starts + StartCount, First - XBase) - Starts);
    int Pending = First; // records before this are drawn
    constexpr int Ahead = 4;
    for (int K = First; K < End; ++c) {
        const int J = c < StartCount ? std::min(Starts[c] + XBase, End) : End;
        // The records about a later column's start are wanted soon: asked for now, side by side.
        if (c + Ahead < StartCount && Starts[c + Ahead] + XBase < Valid)
            PrefetchBlock(YList, Starts[c + Ahead] + XBase);
        double Min, Max;
        if (J - K >= Dense && YList.RangeExtremes(K, J, Min, Max)) {
            PlainColumns(Run, Pixels, Starts, StartCount, XBase, YList, Pending, K);
            Run.Add(Pixels[c - 1], YList[K].Value, Min, Max, YList[J - 1].Value);
            Pending = J;
        }
        K = J;
    }
    PlainColumns(Run, Pixels, Starts, StartCount, XBase, YList, Pending, End);
    Run.EndRun();
}
} // namespace

void CollectTimeCurve(const TQKMessDataList& XList, const TQKMessDataList& YList,
                      const TQKChartAxis& VertAxis, int FirstVisible, int LastVisible,
                      std::vector<QPoint>& Buffer, TQKPolylineSink& Sink)
{
    const int First = std::max(FirstVisible, 0);
    const int End = EndIndex(XList, YList, LastVisible);
    if (End - First <= 1)
        return;
    std::vector<int> Starts, Pixels;
    int Prev = 0;
    ForEachSpan(XList, First, End, [&](const TMessData* X, int Start, int N) {
        for (int k = 0; k < N; ++k)
            if (Pixels.empty() || X[k].PixelPos != Prev) {
                Starts.push_back(Start + k - First);
                Pixels.push_back(Prev = X[k].PixelPos);
            }
    });
    TimeCurveLoop(Pixels.data(), Starts.data(), static_cast<int>(Starts.size()), First, YList, VertAxis,
                  First, End, Buffer, Sink);
}

void CollectTimeCurve(const std::vector<int>& ColumnPixels, const std::vector<int>& ColumnStarts, int XFirst,
                      int XEnd, const TQKMessDataList& YList, const TQKChartAxis& VertAxis, int FirstVisible,
                      int LastVisible, std::vector<QPoint>& Buffer, TQKPolylineSink& Sink)
{
    const int First = std::max({FirstVisible, XFirst, 0});
    const int End = std::min({LastVisible + 1, XEnd, YList.Count()});
    if (End - First <= 1 || ColumnStarts.empty() || ColumnStarts.size() != ColumnPixels.size())
        return;
    TimeCurveLoop(ColumnPixels.data(), ColumnStarts.data(), static_cast<int>(ColumnStarts.size()), XFirst,
                  YList, VertAxis, First, End, Buffer, Sink);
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
    TRunBuilder Run(Buffer, Sink);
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
