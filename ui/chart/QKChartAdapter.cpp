/*
 * Wraps one chart widget and its two scroll bars in a hidden panel and passes calls between that
 * chart and the rest of the program. Construction picks a time graph or a pressure graph, and each
 * gives the axis it does not scale itself a fixed master range. Channels then create series and
 * axes here and receive adapter objects, while the real series and axes stay with the chart. In
 * the other direction the chart reads session data and reports cursor samples through the host
 * methods, which go straight to the device. Range changes touch the axis, the scroll bar and the
 * saved limits, so their order matters.
 */
#include "chart/QKChartAdapter.h"

#include "QKDevice.h"
#include "QKDeviceViews.h"
#include "chart/QKChartScrollSync.h"
#include "chart/QKChartSeriesAdapter.h"
#include "controls/QKScrollBar.h"

#include <QGridLayout>
#include <QStyle>
#include <QWidget>
#include <algorithm>
#include <limits>

using namespace QKChart;

namespace {
// Has the same length as the bar maximum below, so one bar unit equals one axis unit.
constexpr double MasterAxisMax = 10000000; // the master axes the channels' axes hang off
constexpr qint64 MasterBarMax = 10000000;
constexpr int CommentAxisMax = 100;
// TColor keeps red in the lowest byte, so this value must pass through ColorFromTColor before Qt
// uses it.
constexpr TColor CommentColor = 0x00FFFF; // yellow

// Handed to the chart as its bar factory. The thickness comes from the widget style and is fixed,
// while the other direction expands with the grid cell. Without focus, a click on a bar leaves the
// keyboard focus where it was.
std::unique_ptr<TQKChartScrollBar> MakeScrollBar(Qt::Orientation O, QWidget* Parent)
{
    auto B = std::make_unique<TQKScrollBar>(Parent);
    B->SetKind(O == Qt::Vertical ? TScrollBarKind::sbVertical : TScrollBarKind::sbHorizontal);
    B->setFocusPolicy(Qt::NoFocus);
    const int Extent = B->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    if (O == Qt::Vertical) {
        B->setFixedWidth(Extent);
        B->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    } else {
        B->setFixedHeight(Extent);
        B->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
    return B;
}

TQKChartAxisAdapter* AxisAdapterOf(TQKChartAxisIntf* Axis)
{
    return dynamic_cast<TQKChartAxisAdapter*>(Axis);
}
} // namespace

// Counts the characters after the first dot: "0.000" has size 5 and its dot at 1, giving 5 - 1 - 1
// = 3. A format without a dot gives 0, and any suffix after the decimals would be counted too.
int DecimalsOfFormat(const QString& Format)
{
    const int Dot = Format.indexOf(QLatin1Char('.'));
    return Dot < 0 ? 0 : int(Format.size()) - Dot - 1;
}

TQKChartAdapter::TQKChartAdapter(TQKDevice& Device, QWidget* Parent, TChartMode Mode,
                                 TQKMessDataList* PointList)
    : FDevice(Device), FPanel(new QWidget(Parent))
{
    auto* Grid = new QGridLayout(FPanel);
    Grid->setContentsMargins(0, 0, 0, 0);
    Grid->setSpacing(0);
    // The chart receives this object as its host before the constructor has finished; FDevice and
    // FPanel are declared ahead of FChart and are already set by then.
    FChart = std::make_unique<TQKChart>(*this, FPanel, MakeScrollBar);
    FChart->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    FChart->PointList = PointList;
    FChart->ChartMode = Mode;
    Grid->addWidget(FChart.get(), 0, 0);
    Grid->addWidget(FChart->VerticalBar->Widget(), 0, 1);
    Grid->addWidget(FChart->HorizontalBar->Widget(), 1, 0);
    FChart->BackColor = Qt::white;
    FChart->PrintProportional = false;
    FChart->PrintMargin = 5;
    FChart->ZoomPenColor = Qt::black;
    FChart->UpLeftZooms = true;
    FChart->MouseWheelZoom = true;
    // OnCommentClick is looked up at the time of the click, so it can be assigned after
    // construction or left empty.
    FChart->OnClickSeries = [this](TQKCommentSeries*, int Index, Qt::MouseButton, Qt::MouseButtons Buttons,
                                   Qt::KeyboardModifiers, int, int) {
        if (OnCommentClick)
            OnCommentClick(Index, Buttons);
    };
    // The set-up methods use the chart and both bars, so they run only once those exist.
    if (Mode == cmTime)
        SetUpTimeGraph();
    else
        SetUpPressureGraph();
    // Hidden explicitly, so showing the parent does not reveal the panel before Show() is called.
    FPanel->hide();
}

// The chart is a Qt child of the panel but owned by FChart. It has to go first, since deleting the
// panel would otherwise delete it as a child and FChart would delete it again.
TQKChartAdapter::~TQKChartAdapter()
{
    // The channels' axes go with the chart; their adapters answer nothing afterwards.
    FChart.reset();
    FAxes.clear();
    delete FPanel.data();
}

void TQKChartAdapter::SetUpTimeGraph()
{
    TQKChart& C = *FChart;
    // The channels draw on their own axes; the left axis is only their master range.
    C.LeftAxis().Visible = false;
    C.SetAxisRange(C.LeftAxis(), 0, MasterAxisMax);
    C.VerticalBar->SetMax(MasterBarMax);
    // A page as large as the maximum means the whole master range is in view.
    C.VerticalBar->SetPageSize(MasterBarMax);
    C.MarginLeft = 50;
    C.MarginTop = 7;
    C.MarginRight = 5;
    C.MarginBottom = 2;
    TQKChartAxis& B = C.BottomAxis();
    B.DateTimeLabels = true;
    B.DateTimeFormat = QStringLiteral("hh:nn:ss");
    // The bottom axis counts in days, so the step is a fraction of a day.
    B.Increment = OneSecond;
    B.Title.clear();
}

void TQKChartAdapter::SetUpPressureGraph()
{
    TQKChart& C = *FChart;
    TQKChartAxis& B = C.BottomAxis();
    B.Visible = false;
    C.SetAxisRange(B, 0, MasterAxisMax);
    C.HorizontalBar->SetMax(MasterBarMax);
    // Called after the bar has its maximum, so the bar is matched to the full master range.
    C.BottomRangeChanged(0, MasterAxisMax);
    C.MarginLeft = 20;
    C.MarginTop = 20;
    C.MarginRight = 5;
    C.MarginBottom = 2;
}

// The cast succeeds for bars built by MakeScrollBar; for any other implementation the result is
// null.
TQKScrollBar* TQKChartAdapter::HorizontalScrollBar() const
{
    return dynamic_cast<TQKScrollBar*>(FChart->HorizontalBar.get());
}

TQKScrollBar* TQKChartAdapter::VerticalScrollBar() const
{
    return dynamic_cast<TQKScrollBar*>(FChart->VerticalBar.get());
}

// ---------------- host ----------------

double TQKChartAdapter::SessionStart() const
{
    return FDevice.SessionStart;
}

int TQKChartAdapter::SampleCount() const
{
    return FDevice.SampleCount;
}

int TQKChartAdapter::CursorSample() const
{
    return FDevice.CursorSample;
}

bool TQKChartAdapter::Online() const
{
    return FDevice.Online;
}

void TQKChartAdapter::SetRescaleCountdown(int Count)
{
    FDevice.RescaleCountdown = Count;
}

void TQKChartAdapter::ShowCursorSample(int Sample)
{
    FDevice.Views().ShowCursorSample(Sample);
}

// ---------------- channels ----------------

TQKChartSeriesIntf* TQKChartAdapter::CreateSeries(const TQKSeriesSpec& Spec)
{
    // The chart owns the series. The adapter returned at the end is not stored here, unlike the
    // axis adapters in FAxes. Until BindSeriesToAxis is called, the series uses the chart's
    // standard bottom and left axes.
    TFastLineSeries* S = FChart->AddFastLineSeries();
    // The series only reads the lists.
    S->XList = const_cast<TQKMessDataList*>(Spec.XValues);
    S->YList = const_cast<TQKMessDataList*>(Spec.YValues);
    S->Title = Spec.Title;
    S->Active = Spec.Active;
    S->IgnoreNulls = Spec.IgnoreNulls;
    S->DrawAllPoints = Spec.DrawAllPoints;
    S->SetPenWidth(Spec.LineWidth);
    S->SetColor(ColorFromTColor(Spec.Color));
    S->HorizAxis = &FChart->BottomAxis();
    S->VertAxis = &FChart->LeftAxis();
    return new TQKChartSeriesAdapter(*FChart, *S);
}

TQKChartAxisIntf* TQKChartAdapter::AddCustomAxis(const TQKAxisSpec& Spec)
{
    TQKChartAxis* A = FChart->AddCustomAxis(Spec.Horizontal);
    A->Inverted = Spec.Inverted;
    A->Increment = Spec.Increment;
    A->Decimals = DecimalsOfFormat(Spec.Format);
    A->Color = ColorFromTColor(Spec.TitleColor);
    // The opposite side is honoured for horizontal axes only; a vertical axis ignores the request.
    A->OtherSide = Spec.Horizontal && Spec.OtherSide;
    FChart->SetAxisRange(*A, Spec.Min, Spec.Max);
    // FAxes owns the adapter until the destructor. Each one is allocated separately, so the
    // returned pointer stays valid when the vector grows.
    FAxes.push_back(std::make_unique<TQKChartAxisAdapter>(*FChart, *A));
    FChart->Repaint();
    return FAxes.back().get();
}

void TQKChartAdapter::BindSeriesToAxis(TQKChartSeriesIntf* Series, TQKChartAxisIntf* Axis)
{
    auto* S = dynamic_cast<TQKChartSeriesAdapter*>(Series);
    TQKChartAxisAdapter* A = AxisAdapterOf(Axis);
    // Does nothing if either argument is null, is another implementation, or no longer has its
    // series or axis behind it.
    if (!S || !S->Series() || !A || !A->Axis())
        return;
    if (A->Axis()->Horizontal)
        S->Series()->HorizAxis = A->Axis();
    else
        S->Series()->VertAxis = A->Axis();
    FChart->Repaint();
}

void TQKChartAdapter::UndoZoom()
{
    // Clears the device's pending countdown as well; Rescale() undoes the zoom but leaves the
    // countdown alone.
    FDevice.RescaleCountdown = 0;
    FChart->UndoZoom();
}

// ---------------- device ----------------

void TQKChartAdapter::MoveCursorBy(double Days)
{
    FChart->MoveCursorBy(Days);
}

void TQKChartAdapter::ZoomIn()
{
    FChart->ZoomInStep();
}

void TQKChartAdapter::ZoomOut()
{
    FChart->ZoomOutStep();
}

void TQKChartAdapter::SetOnline(bool Online)
{
    // Sets the chart's own flag. Online() answers from the device and is not changed by this.
    FChart->Online = Online;
}

void TQKChartAdapter::Rescale()
{
    FChart->UndoZoom();
}

// ---------------- pressure ----------------

void TQKChartAdapter::SetLeftAxisInverted(bool Inverted)
{
    FChart->LeftAxis().Inverted = Inverted;
    FChart->Repaint();
}

void TQKChartAdapter::SetLeftAxisRange(double Min, double Max)
{
    TQKChart& C = *FChart;
    C.SetAxisRange(C.LeftAxis(), Min, Max);
    // The pressure zoom stops at the channel's range.
    C.SavedLeftMin = C.LeftAxis().Minimum;
    // The limits are read back from the axis, so the saved range and the bar follow what
    // SetAxisRange stored.
    C.SavedLeftMax = C.LeftAxis().Maximum;
    C.LeftRangeChanged(C.LeftAxis().Minimum, C.LeftAxis().Maximum);
    C.Repaint();
}

void TQKChartAdapter::SetVerticalOffset(double Offset)
{
    FChart->PressureOffset = Offset;
}

void TQKChartAdapter::SetVerticalScroll(int N)
{
    // An empty or reversed range still builds the bar.
    const qint64 Max = std::max(N, 1);
    TQKChartScrollBar& B = *FChart->VerticalBar;
    // Keeps the page within the maximum at every step. Going from 500 to 200, the page shrinks
    // before the maximum does; going from 200 to 500, the maximum grows first and the page
    // follows.
    if (B.PageSize() > Max)
        B.SetPageSize(Max);
    B.SetMax(Max);
    B.SetPageSize(Max);
}

void TQKChartAdapter::SetLeftColorStrip(TColor Color)
{
    if (OnLeftColorStrip)
        OnLeftColorStrip(Color);
}

void TQKChartAdapter::SetPressureAxis(const TQKPressureAxisSpec& Spec)
{
    TQKChartAxis& L = FChart->LeftAxis();
    L.Visible = true;
    L.Increment = Spec.Increment;
    L.Decimals = DecimalsOfFormat(Spec.Format);
    L.Title = Spec.Title;
    // Depth grows downwards unless the channel's line is inverted.
    SetLeftAxisInverted(!Spec.LineInverted);
    // Adding the offset moves the lower limit to zero: a minimum of -2 gives an offset of 2.
    SetVerticalOffset(-Spec.Min);
    const qint64 N = PressureBarMax(Spec.Min, Spec.Max);
    // Capped before the cast, because the bar length is 64 bits wide and SetVerticalScroll takes
    // an int. The range is set last, so LeftRangeChanged meets a bar that already has its new
    // length.
    SetVerticalScroll(int(std::min<qint64>(N, std::numeric_limits<int>::max())));
    SetLeftAxisRange(Spec.Min, Spec.Max);
}

bool TQKChartAdapter::IsPressureGraph() const
{
    return FChart->ChartMode == cmPressure;
}

// ---------------- views ----------------

void TQKChartAdapter::SetRepaintHeld(bool Held)
{
    // Qt paints nothing while updates are off and schedules a repaint when they return. This is a
    // plain switch, so holds do not nest and a single release ends them.
    FChart->setUpdatesEnabled(!Held);
}

void TQKChartAdapter::SetCursorLine(bool Enabled)
{
    FChart->SetCursorLine(Enabled);
}

void TQKChartAdapter::SetLastIndex(int Index)
{
    FChart->LastIndex = Index;
}

void TQKChartAdapter::SetDataEnd(TDateTime End)
{
    FChart->DataEnd = End;
}

void TQKChartAdapter::SetDataRange(TDateTime Start, TDateTime End)
{
    FChart->DataStart = Start;
    FChart->DataEnd = End;
}

void TQKChartAdapter::SetVisibleIndexRange(int First, int Last)
{
    FChart->FirstVisibleIndex = First;
    FChart->LastVisibleIndex = Last;
}

int TQKChartAdapter::VisibleIndexSpan() const
{
    // A difference, not a count: indices 10 to 20 give 10, although they cover 11 samples.
    return FChart->LastVisibleIndex - FChart->FirstVisibleIndex;
}

bool TQKChartAdapter::Zoomed() const
{
    return FChart->Zoomed;
}

double TQKChartAdapter::BottomMin() const
{
    return FChart->BottomAxis().Minimum;
}

double TQKChartAdapter::BottomMax() const
{
    return FChart->BottomAxis().Maximum;
}

void TQKChartAdapter::SetBottomAxisRange(double Min, double Max)
{
    FChart->SetAxisRange(FChart->BottomAxis(), Min, Max);
    FChart->Repaint();
}

void TQKChartAdapter::ScrollBottomAxis(double Delta)
{
    FChart->ScrollBottomAxis(Delta);
}

void TQKChartAdapter::BottomRangeChanged(double Min, double Max)
{
    FChart->BottomRangeChanged(Min, Max);
}

void TQKChartAdapter::SetHorizontalBarMax(qint64 Max)
{
    FChart->HorizontalBar->SetMax(Max);
}

void TQKChartAdapter::SetHorizontalPageToMax()
{
    // Copies the bar's current maximum, so SetHorizontalBarMax has to come first when both change.
    FChart->HorizontalBar->SetPageSize(FChart->HorizontalBar->Max());
}

void TQKChartAdapter::SetSavedTimeRange(TDateTime Min, TDateTime Max)
{
    FChart->SetSavedTimeRange(Min, Max);
}

void TQKChartAdapter::ResetSavedTimeRange()
{
    FChart->ResetSavedTimeRange();
}

void TQKChartAdapter::ZoomToAll()
{
    FChart->ZoomToAll();
}

void TQKChartAdapter::CreateCommentSeries(TQKMessDataList* Marks)
{
    // One comment series per chart: a later call returns here and its Marks are ignored.
    if (FComments)
        return;
    FComments = FChart->AddCommentSeries();
    FComments->XList = Marks;
    // A hidden axis without ticks, so that vertical scrolling never moves the marks.
    TQKChartAxis* A = FChart->AddCustomAxis(false);
    A->Visible = false;
    A->TickLength = 0;
    FChart->SetAxisRange(*A, 0, CommentAxisMax);
    FComments->VertAxis = A;
    FComments->Active = true;
    FComments->Color = ColorFromTColor(CommentColor);
    FChart->Repaint();
}

void TQKChartAdapter::Repaint()
{
    FChart->Repaint();
}

void TQKChartAdapter::Show()
{
    FChart->show();
    FPanel->show();
}
