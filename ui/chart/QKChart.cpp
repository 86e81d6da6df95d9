/*
 * Shows the chart as a widget: axes, curves and comment marks go into a buffered picture, and
 * mouse, wheel and scroll bars change the axis ranges. Repaint marks the buffer stale; paintEvent
 * renders it again only when it is stale or the size has changed, then lays the zoom frame and the
 * cursor line over it. Bars and axes drive each other: a user's scroll sets ranges, and a changed
 * range places the bars with ScrollSync off, so that the placing is not taken for a scroll. In
 * time mode the horizontal bar counts milliseconds from DataStart.
 */
#include "chart/QKChart.h"

#include "chart/QKChartAxisPainter.h"
#include "chart/QKChartQScrollBar.h"
#include "chart/QKChartScrollSync.h"
#include "chart/QKParallelFor.h"
#include "core/QKLists.h"
#include "core/QKPopulatedMemory.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

using namespace QKChart;

namespace {
constexpr int RescaleAfterUserZoom = 10; // samples the online graph waits after a user zoom or scroll
constexpr qint64 VerticalSmallChange = 10000;
constexpr qint64 VerticalLargeChange = 32600;
constexpr qint64 HorizontalSmallChange = 1000;
constexpr qint64 HorizontalLargeChange = 60000;
constexpr int ValueLabelRoom = 60; // room for a visible left axis's labels and title
// Long curves are read from the lists on a few threads while the painting waits.
constexpr qint64 ParallelDrawSamples = 200000;

std::unique_ptr<TQKChartScrollBar> DefaultBar(Qt::Orientation O, QWidget* Parent)
{
    return std::make_unique<TQKChartQScrollBar>(O, Parent);
}

std::unique_ptr<TQKChartScrollBar> MakeBar(const TQKChart::TBarFactory& F, Qt::Orientation O, QWidget* Parent,
                                           qint64 Small, qint64 Large)
{
    std::unique_ptr<TQKChartScrollBar> B = F ? F(O, Parent) : DefaultBar(O, Parent);
    B->SetMin(1);
    B->SetSmallChange(Small);
    B->SetLargeChange(Large);
    return B;
}
} // namespace

TQKChart::TQKChart(TQKChartHost& Dev, QWidget* Parent, TBarFactory MakeBarFn)
    : QWidget(Parent), Device(Dev), FZoom(*this), FCursor(*this)
{
    setMouseTracking(true);
    // paintEvent fills the exposed area from the buffer, so Qt need not erase the background
    // first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    const double Start = Device.SessionStart();
    const int Count = Device.SampleCount();
    DataStart = Start;
    // Samples are one second apart: 3600 samples end 3600 seconds after the start.
    DataEnd = Start + Count * OneSecond;
    const int Cursor = Device.CursorSample();
    if (0 < Cursor && Cursor < Count)
        CursorValue = Start + Cursor * OneSecond;
    VerticalBar =
        MakeBar(MakeBarFn, Qt::Vertical, Device.DiagramWindow(), VerticalSmallChange, VerticalLargeChange);
    VerticalBar->OnScroll = [this](TQKChartScrollBar*, TScrollCode Code, qint64& Pos) {
        VerticalScroll(Code, Pos);
    };
    HorizontalBar = MakeBar(MakeBarFn, Qt::Horizontal, Device.DiagramWindow(), HorizontalSmallChange,
                            HorizontalLargeChange);
    HorizontalBar->OnScroll = [this](TQKChartScrollBar*, TScrollCode Code, qint64& Pos) {
        HorizontalScroll(Code, Pos);
    };
    Online = Device.Online();
    OnAfterUndoZoom = [this](TQKChartCore*) { AfterUndoZoom(); };
    Raster = OneSecond;
}

TQKChart::~TQKChart()
{
    // The bars' handlers call into this chart, so the bars go while it is still whole.
    HorizontalBar.reset();
    VerticalBar.reset();
}

// The chart owns the series. The returned pointer stays valid while the vector grows, because the
// vector holds owning pointers and not the objects, and it dies with RemoveSeries.
TFastLineSeries* TQKChart::AddFastLineSeries()
{
    FSeries.push_back(std::make_unique<TFastLineSeries>());
    Repaint();
    return FSeries.back().get();
}

void TQKChart::RemoveSeries(TFastLineSeries* S)
{
    // Erasing destroys the series; a pointer that is not in the list removes nothing.
    std::erase_if(FSeries, [S](const std::unique_ptr<TFastLineSeries>& P) { return P.get() == S; });
    Repaint();
}

TQKCommentSeries* TQKChart::AddCommentSeries()
{
    FComments.push_back(std::make_unique<TQKCommentSeries>());
    FComments.back()->HorizAxis = &BottomAxis();
    Repaint();
    return FComments.back().get();
}

void TQKChart::RemoveCommentSeries(TQKCommentSeries* S)
{
    std::erase_if(FComments, [S](const std::unique_ptr<TQKCommentSeries>& P) { return P.get() == S; });
    Repaint();
}

void TQKChart::ZoomToAll()
{
    if (ChartMode == cmTime) {
        ZoomToFullTime();
        // A page as long as the whole bar leaves nothing to scroll vertically.
        VerticalBar->SetPageSize(VerticalBar->Max());
    } else if (ChartMode == cmPressure) {
        UndoZoom();
    }
}

void TQKChart::ScrollBottomAxis(double Delta)
{
    SetAxisRange(BottomAxis(), BottomAxis().Minimum + Delta, BottomAxis().Maximum + Delta);
    Repaint();
}

void TQKChart::SetCursorLine(bool Enabled)
{
    // The host's sample is read only when the line is switched on. Enabling it again while it is
    // on leaves the line where the user has put it.
    if (Enabled && !CursorLineEnabled) {
        const int Sample = Device.CursorSample();
        if (Sample > 0 && Sample <= Device.SampleCount())
            CursorValue = Device.SessionStart() + Sample * OneSecond;
        // The pixel of an earlier line no longer says where the value is.
        CursorRecalc = true;
    }
    CursorLineEnabled = Enabled;
}

void TQKChart::AfterUndoZoom()
{
    if (CursorLineEnabled) {
        // The line returns to the host's cursor sample. When that lies outside the data, the line
        // takes the time now under its old pixel column, snapped.
        const int Sample = Device.CursorSample();
        if (Sample >= 0 && Sample < Device.SampleCount())
            CursorValue = Device.SessionStart() + Sample * OneSecond;
        else
            CursorValue = Snapped(BottomAxis().CalcPosPoint(CursorPixel));
        CursorRecalc = true;
    }
    if (ChartMode == cmTime || ChartMode == cmPressure)
        VerticalBar->SetPageSize(VerticalBar->Max());
}

// ScrollPos goes both ways: the bar takes over what is left in it when the handler returns. That
// is how the snapped position below reaches the bar.
void TQKChart::HorizontalScroll(TScrollCode Code, qint64& ScrollPos)
{
    if (!ScrollSync)
        return;
    TQKChartAxis& B = BottomAxis();
    if (ChartMode == cmTime) {
        // Until the flag is cleared, Repaint just marks the buffer stale; the Repaint at the end
        // asks for the one paint.
        FRepaintSuspended = true;
        if (Code == scEndScroll) {
            BeforeZoomScroll();
            if (CursorLineEnabled) {
                // The view moves by less than a second so that the line shows a whole second.
                double V = B.CalcPosPoint(CursorPixel);
                // If the line stands at 7.4 s and Snapped gives 7 s, D is -0.4 s. Both ends of the
                // axis move by D, so the visible span keeps its length.
                double D = Snapped(V) - V;
                // Seconds after DataStart times 1000: a view that starts 90 s into the data puts
                // the bar at 90000.
                ScrollPos = RoundToBar((B.Minimum + D - DataStart) / OneSecond * 1000);
                SetAxisRange(B, B.Minimum + D, B.Maximum + D);
                CursorValue = B.CalcPosPoint(CursorPixel);
                CursorMoved();
            }
        } else if (ScrollPos != HorizontalBar->Position()) {
            Zoomed = true;
            BeforeZoomScroll();
            // Must come before SetAxisRange, while the axis still has the range from before this
            // scroll.
            SaveScalesIfPending();
            double Min, Max;
            TimeBarToBottomRange(ScrollPos, HorizontalBar->PageSize(), DataStart, Min, Max);
            SetAxisRange(B, Min, Max);
        }
        FRepaintSuspended = false;
        Repaint();
    } else if (ChartMode == cmPressure && ScrollPos != HorizontalBar->Position()) {
        Zoomed = true;
        BeforeZoomScroll();
        SaveScalesIfPending();
        // In this mode the bar's numbers are the axis range itself: position 200 with a page of 50
        // shows 200 to 250.
        FZoom.ScrollBottomAxes(static_cast<double>(ScrollPos),
                               static_cast<double>(ScrollPos + HorizontalBar->PageSize()));
    }
}

void TQKChart::VerticalScroll(TScrollCode Code, qint64& ScrollPos)
{
    // Releasing the thumb sends the position the bar already has, so it ends here without counting
    // as another zoom.
    if (!ScrollSync || ScrollPos == VerticalBar->Position())
        return;
    if (ChartMode == cmTime) {
        Zoomed = true;
        BeforeZoomScroll();
        SaveScalesIfPending();
        // The bar grows downwards and the axes upwards, so the position is mirrored. With Max
        // 10000, a page of 2000 and ScrollPos 3000, K is 7000 and the axes show 4999 to 6999; a
        // larger ScrollPos shows lower values.
        const qint64 K = VerticalBar->Max() - ScrollPos;
        FZoom.ScrollVerticalAxes(static_cast<double>(K - VerticalBar->PageSize() - 1),
                                 static_cast<double>(K - 1));
    } else if (ChartMode == cmPressure) {
        Zoomed = true;
        BeforeZoomScroll();
        SaveScalesIfPending();
        double Min, Max;
        PressureBarToLeftRange(ScrollPos, VerticalBar->PageSize(), PressureOffset, Min, Max);
        SetAxisRange(LeftAxis(), Min, Max);
        Repaint();
    }
}

void TQKChart::CursorMoved()
{
    // Adding 0.5 before trunc rounds to the nearest sample: 41.6 s after the start gives 42. It
    // also keeps a time stored as 41.9999 s from falling back to sample 41.
    if (CursorLineEnabled)
        Device.ShowCursorSample(
            static_cast<int>(std::trunc((CursorValue - Device.SessionStart()) / OneSecond + 0.5)));
}

void TQKChart::BottomRangeChanged(double Min, double Max)
{
    if (ChartMode != cmTime && ChartMode != cmPressure)
        return;
    // With ScrollSync off the scroll handlers return at once. Without that, a bar that reports
    // these moves would set the axis range again from its own rounded numbers.
    ScrollSync = false;
    TQKBarPlace P = BottomRangeToBar(ChartMode, Min, Max, DataStart);
    HorizontalBar->SetPageSize(P.PageSize);
    HorizontalBar->SetPosition(P.Position);
    ScrollSync = true;
}

void TQKChart::LeftRangeChanged(double Min, double Max)
{
    if (ChartMode != cmTime && ChartMode != cmPressure)
        return;
    ScrollSync = false;
    // The vertical bar's Max goes along because its positions are mirrored against the axis, as in
    // VerticalScroll.
    TQKBarPlace P = LeftRangeToBar(ChartMode, Min, Max, PressureOffset, VerticalBar->Max());
    VerticalBar->SetPageSize(P.PageSize);
    VerticalBar->SetPosition(P.Position);
    ScrollSync = true;
}

void TQKChart::ZoomCustomAxes(int PixelA, int PixelB)
{
    ZoomCustomAxesToPixels(*this, PixelA, PixelB);
}

void TQKChart::BeforeZoomScroll()
{
    Device.SetRescaleCountdown(RescaleAfterUserZoom);
}

void TQKChart::DrawCursorLine()
{
    // Nothing is painted here: the one-pixel column is marked for repaint, and paintEvent draws
    // the line at CursorPixel.
    update(QRect(CursorPixel, 0, 1, height()));
}

void TQKChart::EraseCursorLine(int X)
{
    // The screen column comes back from the buffered picture at the next paint.
    update(QRect(X, 0, 1, height()));
}

void TQKChart::Repaint()
{
    // Set even while repaints are suspended, so the next paint from whatever cause renders the new
    // state.
    FBufferDirty = true;
    if (!FRepaintSuspended)
        update();
}

QRect TQKChart::PlotRectFor(const QRect& T) const
{
    const QFontMetrics Fm = fontMetrics();
    // A channel axis with many decimals pushes the plot right, so its labels fit.
    int Margin = MarginLeft;
    for (const auto& A : CustomAxes())
        if (A->Visible && !A->Horizontal)
            Margin = std::max(Margin, VerticalLabelRoom(Fm, *A));
    int Left = T.left() + Margin + (LeftAxis().Visible ? ValueLabelRoom : 0);
    int Top = T.top() + MarginTop;
    int Right = T.left() + T.width() - MarginRight;
    int BottomRoom = 0;
    // Date-time labels take two text lines, others one. With a tick length of 4 and an ascent of
    // 12 that is 4 + 2 * 14 + 2 = 34 pixels, or 20 for one line.
    if (BottomAxis().Visible)
        BottomRoom = BottomAxis().TickLength + (BottomAxis().DateTimeLabels ? 2 : 1) * (Fm.ascent() + 2) + 2;
    int Bottom = T.top() + T.height() - MarginBottom - BottomRoom;
    // At least one pixel each way, so a tiny widget does not produce an empty or negative plot.
    return QRect(Left, Top, std::max(1, Right - Left), std::max(1, Bottom - Top));
}

// Sets the sizes and the plot rectangle that pixel conversion depends on, so it has to run before
// anything is drawn or hit-tested in a new size. The vertical channel axes move along to the
// plot's left edge.
void TQKChart::LayOut(const QRect& T)
{
    ControlWidth = T.width();
    ControlHeight = T.height();
    SetChartRect(PlotRectFor(T));
    for (auto& A : CustomAxes())
        if (!A->Horizontal)
            A->PositionPixel = ChartRect().left();
}

void TQKChart::render(QPainter& P, const QRect& Target)
{
    // The layout is kept because Target may be another picture, such as a printed page, whose size
    // must not stay behind for mouse handling on the screen.
    const QRect OldRect = ChartRect();
    const int OldW = ControlWidth, OldH = ControlHeight;
    const bool Screen = Target == rect();
    LayOut(Target);
    P.save();
    P.fillRect(Target, BackColor);
    P.setFont(font());
    for (TQKChartAxis* A : AllAxes())
        DrawChartAxis(P, *A, ChartRect(), Target);
    // The frame under the series: the samples in the plot's edge columns stay visible.
    P.setPen(QPen(Qt::gray, 1));
    P.setBrush(Qt::NoBrush);
    // A one-pixel pen draws a rectangle one pixel wider and higher than its size, so the frame is
    // shrunk by one to stay inside the plot.
    P.drawRect(ChartRect().adjusted(0, 0, -1, -1));
    // Pixel positions cached for an earlier layout do not fit this one.
    PixelCacheDirty = true;
    CollectCurves();
    P.setClipRect(ChartRect());
    for (auto& S : FSeries)
        S->Paint(P);
    // The marks are drawn without the clip and may reach past the plot.
    P.setClipping(false);
    for (auto& C : FComments)
        C->DrawMarkers(P, ChartRect().top() + ChartRect().height());
    P.restore();
    if (!Screen) {
        // Back to the screen's layout; the shared pixel cache now belongs to the other picture.
        ControlWidth = OldW;
        ControlHeight = OldH;
        SetChartRect(OldRect);
        PixelCacheDirty = true;
        FBufferDirty = true;
    }
}

void TQKChart::CollectCurves()
{
    if (FSeries.empty())
        return;
    // The cache first, once for all series; then the series read it side by side.
    if (ChartMode == cmTime)
        UpdateXPixelCache();
    else
        UpdateYPixelCache();
    // Counted over all series: four curves with 50,000 visible samples reach the limit of 200,000
    // and use threads, three stay on one.
    const qint64 Work =
        static_cast<qint64>(LastVisibleIndex - FirstVisibleIndex + 1) * static_cast<qint64>(FSeries.size());
    const int Threads = Work >= ParallelDrawSamples ? DrawThreads() : 1;
    if (ChartMode == cmTime) {
        // The curves' lists bring their extremes up to their records, each list once.
        std::vector<TQKMessDataList*> Lists;
        // Two series may share a value list. Listing it once saves work and keeps two threads from
        // updating the same list together.
        for (const auto& S : FSeries)
            if (S->Active && S->YList && std::find(Lists.begin(), Lists.end(), S->YList) == Lists.end())
                Lists.push_back(S->YList);
        ParallelFor(DrawPool(), static_cast<int>(Lists.size()), Threads,
                    [&Lists](int i) { Lists[size_t(i)]->UpdateExtremes(); });
    }
    // Each task fills the buffers of its own series, and painting waits until the lines are ready
    // because a QPainter belongs to one thread at a time.
    ParallelFor(DrawPool(), static_cast<int>(FSeries.size()), Threads, [this](int i) {
        if (FSeries[i]->Active)
            FSeries[i]->Collect(*this);
    });
}

namespace {
// The buffered picture, filled whole by its first paint: its pages are made at once, on huge pages
// where there are. The first bytes keep the mapping's size for the image's clean-up.
QImage NewBuffer(const QSize& Size)
{
    // The pixels start 64 bytes into the block. A picture of 800 by 600 has lines of 3200 bytes
    // and needs 64 + 1,920,000 bytes.
    constexpr size_t Head = 64;
    const qsizetype Line = qsizetype(std::max(Size.width(), 0)) * 4;
    const size_t Bytes = Head + size_t(Line) * size_t(std::max(Size.height(), 0));
    void* Base = nullptr;
    size_t Mapped = 0;
    if (Line > 0 && Size.height() > 0) {
        // A failed allocation is not an error here: Base stays null and QImage allocates its own
        // memory below. An empty size takes the same way and gives a null image.
        try {
            Base = AllocateHugePopulated(Bytes, Mapped);
        } catch (const std::bad_alloc&) {
        }
    }
    if (!Base)
        return QImage(Size, QImage::Format_RGB32);
    *static_cast<size_t*>(Base) = Mapped;
    // QImage does not own memory handed to it. It calls this clean-up when its last copy goes,
    // with Base and not the pixel address, so the size can be read from the head.
    return QImage(
        static_cast<uchar*>(Base) + Head, Size.width(), Size.height(), Line, QImage::Format_RGB32,
        [](void* B) { FreePopulated(B, *static_cast<size_t*>(B)); }, Base);
}
} // namespace

void TQKChart::RenderBuffer()
{
    // The picture is kept while the size stays the same, so a plain redraw allocates nothing.
    if (FBuffer.size() != size())
        FBuffer = NewBuffer(size());
    QPainter P(&FBuffer);
    render(P, rect());
    FBufferDirty = false;
}

void TQKChart::paintEvent(QPaintEvent* E)
{
    if (FBufferDirty || FBuffer.size() != size())
        RenderBuffer();
    QPainter P(this);
    // Just the exposed part is copied, so moving the cursor line costs a column or two and no new
    // rendering.
    P.drawImage(E->rect(), FBuffer, E->rect());
    if (FZooming) {
        P.setPen(QPen(ZoomPenColor, 1));
        P.setBrush(Qt::NoBrush);
        P.drawRect(QRect(FZoomStart, FZoomEnd).normalized());
    }
    // The cursor line goes on the screen only, never into the buffered picture.
    if (FCursor.PrepareDraw()) {
        P.setPen(QPen(Qt::red, 1));
        P.drawLine(CursorPixel, 0, CursorPixel, height());
    }
}

void TQKChart::resizeEvent(QResizeEvent* E)
{
    QWidget::resizeEvent(E);
    // Done at once and not left to the next paint, so mouse events in between already meet the new
    // plot rectangle.
    LayOut(rect());
    FBufferDirty = true;
}

// Gives the index of the mark under the pixel and its series in Hit, or -1 with Hit left as it
// was. Where marks overlap, the series added first wins.
int TQKChart::CommentAt(int X, int Y, TQKCommentSeries** Hit) const
{
    const int PlotBottom = ChartRect().top() + ChartRect().height();
    for (auto& C : FComments) {
        if (!C->Active)
            continue;
        int I = C->MarkerAt(X, Y, PlotBottom);
        if (I >= 0) {
            *Hit = C.get();
            return I;
        }
    }
    return -1;
}

bool TQKChart::ClickComment(QMouseEvent* E)
{
    TQKCommentSeries* Hit = nullptr;
    const QPoint Pos = E->position().toPoint();
    int I = CommentAt(Pos.x(), Pos.y(), &Hit);
    if (I < 0)
        return false;
    // The click counts as used even when no handler is set, so it does not go on to start a zoom.
    if (OnClickSeries)
        OnClickSeries(Hit, I, E->button(), E->buttons(), E->modifiers(), Pos.x(), Pos.y());
    return true;
}

void TQKChart::mousePressEvent(QMouseEvent* E)
{
    const QPoint Pos = E->position().toPoint();
    // A second button pressed during a zoom or pan is ignored, so the two cannot run together.
    if (FZooming || FPanning)
        return;
    // A click on a comment mark is only that: no zoom, no pan.
    if (ClickComment(E))
        return;
    if (E->button() == Qt::LeftButton) {
        // The cursor line has priority over the zoom frame: a press that grabs it starts no zoom.
        if (FCursor.Grab(Pos.x()))
            return;
        FZooming = true;
        FZoomStart = FZoomEnd = Pos;
    } else if (E->button() == Qt::RightButton) {
        FPanning = true;
        FPanMoved = false;
        FPanStart = FPanLast = Pos;
    }
}

void TQKChart::mouseMoveEvent(QMouseEvent* E)
{
    const QPoint Pos = E->position().toPoint();
    if (FZooming) {
        FZoomEnd = Pos;
        update();
        return;
    }
    if (FPanning) {
        // Until the mouse has gone a few pixels this is a click, not a pan.
        const QPoint D = Pos - FPanStart;
        // Once the pan has begun, coming back near the start still moves the view, as FPanMoved
        // stays set.
        if (!FPanMoved && std::abs(D.x()) < ClickTolerancePixels && std::abs(D.y()) < ClickTolerancePixels)
            return;
        FPanMoved = true;
        // Moves by the step since the last event, not since the press, because the axes have
        // already followed the earlier steps.
        FZoom.PanBy(FPanLast.x(), FPanLast.y(), Pos.x(), Pos.y());
        FPanLast = Pos;
        return;
    }
    if (FCursor.InGrabBand(Pos.x()) || CursorDragging) {
        if (!CursorDragging)
            setCursor(Qt::SplitHCursor);
        // The second argument is true only with the left button alone and no modifier key held.
        FCursor.DragTo(Pos.x(), E->buttons() == Qt::LeftButton && E->modifiers() == Qt::NoModifier);
        return;
    }
    TQKCommentSeries* Hit = nullptr;
    if (CommentAt(Pos.x(), Pos.y(), &Hit) >= 0)
        setCursor(Qt::PointingHandCursor);
    else
        unsetCursor();
}

void TQKChart::mouseReleaseEvent(QMouseEvent* E)
{
    if (CursorDragging)
        FCursor.Release();
    if (FZooming && E->button() == Qt::LeftButton) {
        FZooming = false;
        const QPoint D = FZoomEnd - FZoomStart;
        const bool Click = std::abs(D.x()) < ClickTolerancePixels && std::abs(D.y()) < ClickTolerancePixels;
        if (!Click) {
            // The direction decides. From (50,40) to (200,160) D is (150,120) and zooms in; the
            // way back undoes the zoom unless UpLeftZooms is set. A drag that is exactly level has
            // D.y() = 0 and undoes it too.
            if ((D.x() > 0 && D.y() > 0) || UpLeftZooms)
                FZoom.ZoomRect({FZoomStart.x(), FZoomStart.y(), FZoomEnd.x(), FZoomEnd.y()});
            else
                FZoom.UndoZoom();
        }
        update();
    }
    if (FPanning && E->button() == Qt::RightButton) {
        FPanning = false;
        // A right click without movement leaves the view and the cursor line alone.
        if (FPanMoved)
            FCursor.AlignAfterPan();
        Repaint();
    }
    CursorDragging = false;
    unsetCursor();
}

void TQKChart::mouseDoubleClickEvent(QMouseEvent* E)
{
    if (ClickComment(E))
        return;
    // Qt sends another release after the double click; with both flags off, that release neither
    // zooms nor ends a pan.
    FZooming = false;
    FPanning = false;
    // Drops the wait that an earlier zoom or scroll has set.
    Device.SetRescaleCountdown(0);
    UndoZoom();
}

void TQKChart::wheelEvent(QWheelEvent* E)
{
    if (!MouseWheelZoom) {
        // The base class ignores the event, so a parent widget can use the wheel.
        QWidget::wheelEvent(E);
        return;
    }
    const QPoint Pos = E->position().toPoint();
    // A purely sideways turn has y = 0: it zooms neither way but is still accepted below.
    if (E->angleDelta().y() > 0)
        WheelUp(Pos);
    else if (E->angleDelta().y() < 0)
        WheelDown(Pos);
    E->accept();
}
