#include "chart/QKChartCore.h"

#include "chart/QKChartSpan.h"
#include "chart/QKFastLineRuns.h"
#include "chart/QKParallelFor.h"
#include "core/QKLists.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <utility>

namespace {
constexpr int VisibleMargin = 2; // points drawn beyond each edge so lines leave the plot cleanly
constexpr int ParallelCacheSamples = 200000;
constexpr int MaxDrawThreads = 4; // the machine is shared with the rest of the program and others

// The charts draw one after another on the GUI thread: one pool serves them all, its helpers made
// once (a thread costs about a millisecond to make) and kept for every later draw. It lives as long
// as the process, so no chart's draw can outlive it.
QThreadPool& SharedDrawPool()
{
    static QThreadPool* const Pool = [] {
        auto* P = new QThreadPool;
        P->setExpiryTimeout(-1);
        P->setMaxThreadCount(1);
        return P;
    }();
    return *Pool;
}
} // namespace

TQKChartCore::TQKChartCore()
    : FBottom(std::make_unique<TQKChartAxis>(true)), FLeft(std::make_unique<TQKChartAxis>(false))
{
    SetDrawThreads(std::min(MaxDrawThreads, AvailableProcessors()));
}

TQKChartCore::~TQKChartCore() = default;

void TQKChartCore::SetDrawThreads(int Threads)
{
    FDrawThreads = std::max(1, Threads);
    QThreadPool& Pool = SharedDrawPool();
    if (Pool.maxThreadCount() < FDrawThreads - 1)
        Pool.setMaxThreadCount(FDrawThreads - 1);
}

QThreadPool* TQKChartCore::DrawPool() const
{
    return FDrawThreads > 1 ? &SharedDrawPool() : nullptr;
}

TQKChartAxis* TQKChartCore::AddCustomAxis(bool Horizontal)
{
    FCustom.push_back(std::make_unique<TQKChartAxis>(Horizontal));
    TQKChartAxis* A = FCustom.back().get();
    LayOutAxis(*A);
    return A;
}

void TQKChartCore::RemoveCustomAxis(TQKChartAxis* Axis)
{
    for (auto& A : FCustom)
        if (A->Master == Axis)
            A->Master = nullptr;
    std::erase_if(FCustom, [Axis](const std::unique_ptr<TQKChartAxis>& A) { return A.get() == Axis; });
}

std::vector<TQKChartAxis*> TQKChartCore::AllAxes() const
{
    std::vector<TQKChartAxis*> R{FLeft.get(), FBottom.get()};
    for (auto& A : FCustom)
        R.push_back(A.get());
    return R;
}

void TQKChartCore::LayOutAxis(TQKChartAxis& Axis)
{
    if (Axis.Horizontal) {
        Axis.IStartPos = FChartRect.left();
        Axis.IEndPos = FChartRect.left() + FChartRect.width();
    } else {
        Axis.IStartPos = FChartRect.top();
        Axis.IEndPos = FChartRect.top() + FChartRect.height();
    }
}

void TQKChartCore::SetChartRect(const QRect& R)
{
    FChartRect = R;
    for (TQKChartAxis* A : AllAxes())
        LayOutAxis(*A);
}

void TQKChartCore::SetAxisRange(TQKChartAxis& Axis, double Min, double Max)
{
    // A range that is not a number would spoil every later conversion: the axis keeps its range.
    if (!std::isfinite(Min) || !std::isfinite(Max))
        return;
    Axis.Automatic = false;
    Axis.AutomaticMinimum = false;
    Axis.AutomaticMaximum = false;
    if (Min > Max)
        std::swap(Min, Max);
    if (!(Max - Min >= QKChart::MinAxisSpan))
        Max = Min + QKChart::MinAxisSpan;
    Axis.Minimum = Min;
    Axis.Maximum = Max;
    for (auto& A : FCustom)
        if (A->Master == &Axis) {
            A->Automatic = A->AutomaticMinimum = A->AutomaticMaximum = false;
            A->Minimum = Min;
            A->Maximum = Max;
        }
}

void TQKChartCore::SaveScales()
{
    FSavedScales.clear();
    for (TQKChartAxis* A : AllAxes()) {
        if (A == FBottom.get())
            BottomAxisIndex = static_cast<int>(FSavedScales.size());
        FSavedScales.push_back(
            {A->Automatic, A->AutomaticMinimum, A->AutomaticMaximum, A->Minimum, A->Maximum});
    }
}

void TQKChartCore::SaveScalesIfPending()
{
    if (!SaveScalesPending)
        return;
    SaveScales();
    SaveScalesPending = false;
}

void TQKChartCore::RestoreScales()
{
    std::vector<TQKChartAxis*> Axes = AllAxes();
    // Axes added after saving keep their range; axes removed since are skipped.
    size_t N = std::min(Axes.size(), FSavedScales.size());
    for (size_t i = 0; i < N; ++i) {
        const TQKAxisScale& S = FSavedScales[i];
        Axes[i]->Automatic = S.Automatic;
        Axes[i]->AutomaticMinimum = S.AutomaticMinimum;
        Axes[i]->AutomaticMaximum = S.AutomaticMaximum;
        Axes[i]->Minimum = S.Minimum;
        Axes[i]->Maximum = S.Maximum;
    }
}

TQKAxisScale* TQKChartCore::SavedScale(int Index)
{
    if (Index < 0 || Index >= static_cast<int>(FSavedScales.size()))
        return nullptr;
    return &FSavedScales[Index];
}

double TQKChartCore::Snapped(double V) const
{
    return std::trunc(V / Raster + 0.5) * Raster;
}

void TQKChartCore::ResetLimits()
{
    BottomMinLimit = BottomMaxLimit = LeftMinLimit = LeftMaxLimit = zlFree;
}

void TQKChartCore::UpdateXPixelCache()
{
    FXCount = 0;
    FXColumns.clear();
    FXColumnPixels.clear();
    if (!PointList) {
        FirstVisibleIndex = LastVisibleIndex = 0;
        PixelCacheDirty = false;
        return;
    }
    int Last = std::clamp(LastIndex, 0, PointList->Count() - 1);
    VisibleIndexRange(DataStart, Last, FBottom->Minimum, FBottom->Maximum, VisibleMargin, FirstVisibleIndex,
                      LastVisibleIndex);
    const double Scale = FBottom->PixelScale();
    const double Offset = FBottom->PixelOffset();
    const int Count = LastVisibleIndex - FirstVisibleIndex + 1;
    // Long ranges are split into slices computed side by side; each slice writes only its own records
    // and notes where its pixel columns begin, in the same pass, so no copy of the pixels is read again.
    const int Slices = Count >= ParallelCacheSamples ? FDrawThreads : 1;
    std::vector<std::vector<int>> Starts(size_t(Slices - 1)), Pixels(size_t(Slices - 1));
    ParallelFor(DrawPool(), Slices, Slices, [&](int S) {
        const int Begin = FirstVisibleIndex + static_cast<int>(static_cast<qint64>(Count) * S / Slices);
        const int End = FirstVisibleIndex + static_cast<int>(static_cast<qint64>(Count) * (S + 1) / Slices);
        std::vector<int>& St = S == 0 ? FXColumns : Starts[size_t(S - 1)];
        std::vector<int>& Px = S == 0 ? FXColumnPixels : Pixels[size_t(S - 1)];
        int Prev = INT_MIN; // no pixel: the slice's first record begins a column
        ForEachSpan(*PointList, Begin, End, [&](TMessData* P, int Start, int N) {
            for (int k = 0; k < N; ++k) {
                const int X = FastPixel(Offset + P[k].Value * Scale);
                // A redraw of the same view leaves the records' memory clean.
                if (P[k].PixelPos != X)
                    P[k].PixelPos = X;
                if (X != Prev) {
                    St.push_back(Start + k - FirstVisibleIndex);
                    Px.push_back(X);
                    Prev = X;
                }
            }
        });
    });
    // A column that runs on over a slice's border began in the slice before.
    for (size_t S = 0; S < Starts.size(); ++S) {
        const size_t Skip =
            !Pixels[S].empty() && !FXColumnPixels.empty() && Pixels[S][0] == FXColumnPixels.back();
        FXColumns.insert(FXColumns.end(), Starts[S].begin() + qsizetype(Skip), Starts[S].end());
        FXColumnPixels.insert(FXColumnPixels.end(), Pixels[S].begin() + qsizetype(Skip), Pixels[S].end());
    }
    FXCount = Count;
    PixelCacheDirty = false;
}

void TQKChartCore::UpdateYPixelCache()
{
    if (PointList) {
        const double Scale = FLeft->PixelScale();
        const double Offset = FLeft->PixelOffset();
        // Through the list's read-only walk: the cached pixel is no change to the list's extremes,
        // which the time graph keeps of this channel too.
        ForEachSpan(std::as_const(*PointList), 0, PointList->Count(), [&](const TMessData* C, int, int N) {
            TMessData* P = const_cast<TMessData*>(C);
            for (int k = 0; k < N; ++k)
                P[k].PixelPos = FastPixel(Offset + P[k].Value * Scale);
        });
    }
    PixelCacheDirty = false;
}

void ZoomCustomAxesToPixels(TQKChartCore& Chart, int PixelA, int PixelB)
{
    for (auto& A : Chart.CustomAxes())
        Chart.SetAxisRange(*A, A->CalcPosPoint(PixelB), A->CalcPosPoint(PixelA));
}

namespace {
// The sample at Time, to the nearest second, kept within +-1e9.
int SampleIndexAt(double DataStart, double Time)
{
    // Sample i lies i seconds after the data start, gap samples included (their stamps hold no time).
    const double I = std::trunc((Time - DataStart) / QKChart::OneSecond + 0.5);
    if (!(I > -1e9))
        return I != I ? 0 : -1000000000;
    return I > 1e9 ? 1000000000 : static_cast<int>(I);
}
} // namespace

void VisibleIndexRange(double DataStart, int Last, double Min, double Max, int Margin, int& First,
                       int& LastVisible)
{
    const qint64 F = qint64(SampleIndexAt(DataStart, Min)) - Margin;
    const qint64 L = qint64(SampleIndexAt(DataStart, Max)) + Margin;
    const qint64 Top = std::max(Last, 0);
    First = static_cast<int>(std::clamp<qint64>(F, 0, Top));
    LastVisible = static_cast<int>(std::clamp<qint64>(L, 0, Top));
}
