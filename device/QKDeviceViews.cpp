// The views of the device object: the time graph, the pressure graph and the
// table in the diagram window, controlling mode, the rows of the components
// window and their selection, the sample under the cursor line, the online
// graph following the newest sample, and the LEDs.
#include "QKDeviceViews.h"

#include "QKDevice.h"

#include "gps/QKGPSDataList.h"

#include "QKViewCommentChart.h"
#include "comp/QKDevCompMonitoring.h"
#include "comp/QKDeviceContext.h"
#include "comp/QKTableCells.h"
#include "interfaces/QKControllingFormIntf.h"
#include "interfaces/QKDeviceScreenIntf.h"
#include "interfaces/QKDeviceUi.h"
#include "interfaces/QKForm.h"
#include "interfaces/QKViewFactoryIntf.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr double OneSecond = 1.0 / 86400.0;
// Times count in days: a day has 1440 minutes, and 1440 / 144 = 10.
constexpr double TenMinutes = 1.0 / 144.0;
constexpr qint64 OnlineBarMax = 600000; // ten minutes of milliseconds
constexpr qint64 MsPerSecond = 1000;
// Zoomed over at least this many samples, the online graph stays where the operator put it.
constexpr int FollowSpanLimit = 600;
constexpr int RowPanelPadding = 5;
// LED panel: three LEDs 13 pixels apart, centred.
constexpr int LEDRowWidth = 40, LEDStep = 13, LEDHalfHeight = 5;
// Colours as stored values ($00BBGGRR).
constexpr TColor clLime = 0x00FF00, clGreen = 0x008000;
// Blue is the high byte here: 0xFFFF00 is full blue and green without red, and 0xFF0000 is pure
// blue.
constexpr TColor clAqua = 0xFFFF00, clBlue = 0xFF0000;
constexpr TColor clYellow = 0x00FFFF, clOlive = 0x008080;

QString CaptionOf(const TQKDevComp& C)
{
    return C.CompName + "  [" + C.CompUnit + "]";
}

// The milliseconds of Samples seconds, at least 1 so that the bar can be built.
qint64 SpanMs(int Samples)
{
    // The cast comes before the multiplication, so a long session is computed in 64 bits. 90
    // samples give 90000 ms; zero or a negative count gives 1.
    return std::max<qint64>(1, qint64(std::max(Samples, 0)) * MsPerSecond);
}
} // namespace

TQKDeviceViews::TQKDeviceViews(TQKDevice& Device) : D(Device) {}

TQKDeviceViews::~TQKDeviceViews() = default;

bool TQKDeviceViews::GPSFixOf(int Sample, TQKGPSFix& Fix) const
{
    // Without a position list every sample is without a fix.
    if (!D.GPSData)
        return false;
    // A lookup that is set replaces the position list, yet it is asked only when a list exists,
    // because of the check above.
    if (GPSFixLookup)
        return GPSFixLookup(Sample, Fix);
    const TGPSFix& F = D.GPSData->At(Sample);
    if (F.IsEmpty())
        return false;
    Fix.Latitude = F.LatitudeBytes();
    Fix.Longitude = F.LongitudeBytes();
    Fix.UTC = F.UTC;
    return true;
}

// ---------------- switching ----------------

void TQKDeviceViews::SwitchView(quint8 ViewNr)
{
    if (ViewNr == vwPressureGraph && (!D.PressureSensorExists() || !D.PressureComponent)) {
        // The main window checks the action of the view that stays.
        if (D.OnViewChanged)
            D.OnViewChanged(View);
        return;
    }
    // Choosing the view already shown rebuilds nothing and does not call OnViewChanged.
    if (ViewNr == View)
        return;
    // EnterControllingMode tears down the old view, sets View and calls OnViewChanged itself, so
    // nothing below may run after it.
    if (ViewNr == vwControlling) {
        EnterControllingMode();
        return;
    }
    if (ControllingMode) {
        if (ViewNr != vwNone) {
            // LeaveControllingMode clears ControllingMode and then calls SwitchView again; that
            // second pass skips this block and builds the view below.
            LeaveControllingMode(ViewNr);
            return;
        }
        // Closing a file in controlling mode: the dialog goes, no view is built.
        EndControllingMode();
    }
    // View must not keep its old value while the new view is built: CreateCommentSeries refuses to
    // work while View is vwPressureGraph, so a change from the pressure graph to the time graph
    // would lose its comment marks.
    View = vwNone;
    TearDownView();
    switch (ViewNr) {
    case vwTimeGraph:
        CreateTimeGraph();
        break;
    case vwPressureGraph:
        CreatePressureGraph();
        break;
    case vwTable:
        CreateTable();
        break;
    default:
        break;
    }
    // Set even when no chart or grid could be created, which is why the update methods test
    // GraphChart and TableGrid as well as View.
    View = ViewNr;
    if (D.OnViewChanged)
        D.OnViewChanged(ViewNr);
}

void TQKDeviceViews::TearDownView()
{
    FreeGraph();
    FreeTable();
}

void TQKDeviceViews::FreeGraph()
{
    // The channels give up their series before the chart is freed, and they do so even when there
    // is no chart.
    for (TQKDevCompMonitoring* C : D.Channels)
        C->FreeSeries();
    if (!GraphChart)
        return;
    // The comment series and the axes go with the chart.
    TQKViewChart* Old = GraphChart;
    // Four pointers can name the same chart. All are cleared before FreeChart, so code that runs
    // during the freeing finds null instead of a chart that is going away.
    GraphChart = nullptr;
    Chart = nullptr;
    D.ChannelChart = nullptr;
    D.PressureGraph = nullptr;
    if (ViewFactory)
        ViewFactory->FreeChart(Old);
}

void TQKDeviceViews::FreeTable()
{
    if (TableGrid) {
        TQKViewTable* Old = TableGrid;
        TableGrid = nullptr;
        if (ViewFactory)
            ViewFactory->FreeTable(Old);
    }
    // The grid was created on a reference to these cells, so the cells are released only after the
    // grid.
    TableCells.reset();
}

void TQKDeviceViews::SetColorPanel(int Color)
{
    // A colour goes to the place ColorPanel names: the dialog of the selected component in
    // controlling mode, the left strip for the time graph, the top strip for the pressure graph.
    // With csNone, as set for the table, the call does nothing.
    if (ControllingMode || ColorPanel == csForm) {
        if (TQKDevComp* C = D.SelectedComponent; C && C->ControllingForm)
            C->ControllingForm->SetColorStrip(Color);
        return;
    }
    if (ViewFactory && (ColorPanel == csLeft || ColorPanel == csTop))
        ViewFactory->SetColorStrip(TQKColorStrip(ColorPanel), true, Color);
}

// ---------------- time graph ----------------

void TQKDeviceViews::CreateTimeGraph()
{
    if (!ViewFactory)
        return;
    TQKDevCompMonitoring* Current = D.CurrentChannel;
    ViewFactory->SetColorStrip(csTop, false, clBtnFace);
    ColorPanel = csLeft;
    ViewFactory->SetColorStrip(csLeft, true, Current ? Current->CompColor : clBtnFace);

    GraphChart = ViewFactory->CreateTimeGraph(&D.TimeStamps);
    if (!GraphChart)
        return;
    Chart = GraphChart;
    D.ChannelChart = GraphChart;
    // Cursor line only offline and in replay: online the graph follows the newest sample.
    GraphChart->SetCursorLine(!D.DeviceConnected);
    GraphChart->OnCommentClick = [this](int Index, Qt::MouseButtons Buttons) {
        CommentSeriesClick(Index, Buttons);
    };
    // Held until the series and the range are in place. An early return added before the release
    // below would leave the chart without repaints.
    GraphChart->SetRepaintHeld(true);
    GraphChart->SetLastIndex(D.SampleCount);
    for (TQKDevCompMonitoring* C : D.Channels)
        C->CreateTimeGraphSeries();
    PlaceTimeGraphRange();
    GraphChart->SetRepaintHeld(false);
    if (D.CommentMarks.Count() > 1)
        CreateCommentSeries();
    GraphChart->Repaint();
    GraphChart->Show();
}

void TQKDeviceViews::PlaceTimeGraphRange()
{
    // Samples are one second apart and count from 1, so sample 90 lies 90 seconds after
    // SessionStart.
    const TDateTime DataEnd = D.SessionStart + D.SampleCount * OneSecond;
    if (D.DeviceConnected) {
        GraphChart->SetHorizontalBarMax(OnlineBarMax);
        // Called while the bar maximum is still ten minutes; the branch for longer sessions raises
        // the maximum only afterwards.
        GraphChart->SetHorizontalPageToMax();
        // Up to and including ten minutes the axis stays on the first ten minutes and the curve
        // grows into it. After 25 minutes the other branch shows minutes 15 to 25, and the bar
        // covers 1500 samples as 1500000 ms.
        if (D.SessionStart + TenMinutes >= D.LastSampleTime) {
            GraphChart->BottomRangeChanged(D.LastSampleTime - TenMinutes, D.LastSampleTime);
            GraphChart->SetBottomAxisRange(D.SessionStart, D.SessionStart + TenMinutes);
        } else {
            GraphChart->SetHorizontalBarMax(SpanMs(D.SampleCount));
            GraphChart->BottomRangeChanged(D.LastSampleTime - TenMinutes, D.LastSampleTime);
            GraphChart->SetBottomAxisRange(D.LastSampleTime - TenMinutes, D.LastSampleTime);
        }
        return;
    }
    GraphChart->SetHorizontalBarMax(SpanMs(D.SampleCount));
    GraphChart->BottomRangeChanged(D.SessionStart, DataEnd);
    GraphChart->SetBottomAxisRange(D.SessionStart, DataEnd);
}

void TQKDeviceViews::CreateCommentSeries()
{
    // The comments object keeps CommentMarks in step with the comments menu.
    if (GraphChart && View != vwPressureGraph && !GraphChart->HasCommentSeries())
        GraphChart->CreateCommentSeries(&D.CommentMarks);
}

void TQKDeviceViews::CommentSeriesClick(int ValueIndex, Qt::MouseButtons Buttons)
{
    if (ValueIndex < 0)
        return;
    // Mark i is the comment of record index i (menu item i + 2).
    if (Buttons == Qt::LeftButton)
        D.Comments().GoToComment(ValueIndex);
    else if (Buttons == Qt::RightButton)
        D.Comments().DeleteComment(ValueIndex);
}

TQKCommentChart& TQKDeviceViews::ViewCommentChart()
{
    // Built at the first request and then kept, so every caller gets the same object. It holds a
    // reference to these views and must not be used after they are gone.
    if (!FViewCommentChart)
        FViewCommentChart = std::make_shared<TQKViewCommentChart>(*this);
    return *FViewCommentChart;
}

void TQKDeviceViews::FollowNewestSample()
{
    if (!GraphChart || View != vwTimeGraph)
        return;
    // The data end and the last index move on even when the graph is zoomed; only the scrolling
    // below depends on the zoom.
    GraphChart->SetDataEnd(D.LastSampleTime);
    GraphChart->SetLastIndex(D.SampleCount);
    if (!GraphChart->Zoomed() && D.LastSampleTime > GraphChart->BottomMax()) {
        GraphChart->SetHorizontalBarMax(SpanMs(D.SampleCount));
        // With the axis on minutes 0 to 10 and the newest sample at 10:01, Shift is one second and
        // the axis moves to 0:01 to 10:01. The bar gets its range before the axis scrolls, because
        // BottomMin and BottomMax must still be the old limits when Shift is added.
        const double Shift = D.LastSampleTime - GraphChart->BottomMax();
        GraphChart->BottomRangeChanged(GraphChart->BottomMin() + Shift, GraphChart->BottomMax() + Shift);
        GraphChart->ScrollBottomAxis(Shift);
    }
    // An undo-zoom returns to the last ten minutes.
    if (D.LastSampleTime - D.SessionStart > TenMinutes)
        GraphChart->SetSavedTimeRange(D.LastSampleTime - TenMinutes, D.LastSampleTime);
}

void TQKDeviceViews::UpdateViewAfterSample()
{
    switch (View) {
    case vwTimeGraph:
        if (!GraphChart)
            return;
        // The last index is updated whatever the zoom. Zoomed over 600 samples or more,
        // FollowNewestSample is skipped, so the data end and the saved range stay too; zoomed over
        // 599, it runs but does not scroll.
        GraphChart->SetLastIndex(D.SampleCount);
        if (!(GraphChart->Zoomed() && GraphChart->VisibleIndexSpan() >= FollowSpanLimit))
            FollowNewestSample();
        GraphChart->Repaint();
        break;
    case vwPressureGraph:
        if (!GraphChart)
            return;
        GraphChart->SetLastIndex(D.SampleCount);
        GraphChart->SetDataEnd(D.SessionStart + D.SampleCount * OneSecond);
        // Sample indices start at 1, so this range takes in the whole session.
        GraphChart->SetVisibleIndexRange(1, D.SampleCount);
        GraphChart->Repaint();
        break;
    case vwTable:
        if (TableGrid) {
            // The count goes first, so that the last row selected next is the row of the new
            // sample.
            TableGrid->SetSampleCount(D.SampleCount);
            TableGrid->SelectLastRow();
        }
        break;
    default:
        break;
    }
}

void TQKDeviceViews::ClearViewSeries()
{
    // The curves draw straight from the lists: with the lists emptied nothing is left to draw.
    if (GraphChart) {
        GraphChart->SetLastIndex(0);
        GraphChart->SetVisibleIndexRange(0, 0);
        GraphChart->Repaint();
    }
    if (TableGrid)
        TableGrid->SetSampleCount(0);
}

void TQKDeviceViews::RestartViewAfterConfigChange()
{
    if (!GraphChart || (View != vwTimeGraph && View != vwPressureGraph))
        return;
    D.RescaleCountdown = 0;
    // Undone before the new ranges are set, so that the range restored by the undo does not
    // replace them.
    GraphChart->UndoZoom();
    GraphChart->SetLastIndex(D.SampleCount);
    GraphChart->SetDataRange(D.SessionStart, D.SessionStart + D.SampleCount * OneSecond);
    if (View == vwTimeGraph) {
        GraphChart->SetHorizontalBarMax(OnlineBarMax);
        GraphChart->SetHorizontalPageToMax();
        GraphChart->SetBottomAxisRange(D.LastSampleTime - TenMinutes, D.LastSampleTime);
    } else {
        GraphChart->SetVisibleIndexRange(1, D.SampleCount);
    }
    GraphChart->Repaint();
}

void TQKDeviceViews::ViewAfterSessionStop()
{
    if (!GraphChart || View != vwTimeGraph)
        return;
    // The online graph had no cursor sample: the line starts on the newest one.
    if (D.CursorSample <= 0 || D.CursorSample > D.SampleCount)
        D.CursorSample = D.SampleCount;
    // CreateTimeGraph left the line off while the device was connected. CursorSample has been
    // brought into range above, so the line has a sample to stand on.
    GraphChart->SetCursorLine(true);
    GraphChart->SetDataEnd(D.SessionStart + D.SampleCount * OneSecond);
    // An undo-zoom shows all data from now on.
    GraphChart->ResetSavedTimeRange();
    GraphChart->SetHorizontalBarMax(SpanMs(D.SampleCount));
    GraphChart->SetHorizontalPageToMax();
    // The visible range again, so that the bar shows where it lies in the whole file.
    GraphChart->BottomRangeChanged(GraphChart->BottomMin(), GraphChart->BottomMax());
    GraphChart->Repaint();
}

void TQKDeviceViews::ZoomChartToAll()
{
    if (GraphChart)
        GraphChart->ZoomToAll();
}

// ---------------- pressure graph ----------------

void TQKDeviceViews::CreatePressureGraph()
{
    TQKDevCompMonitoring* Pressure = D.PressureComponent;
    if (!ViewFactory || !Pressure)
        return;
    GraphChart = ViewFactory->CreatePressureGraph(&Pressure->Values);
    if (!GraphChart)
        return;
    Chart = GraphChart;
    D.ChannelChart = GraphChart;
    D.PressureGraph = GraphChart;
    GraphChart->SetRepaintHeld(true);
    TQKPressureAxisSpec A;
    A.Min = Pressure->YAxisMin;
    A.Max = Pressure->YAxisMax;
    A.LineInverted = Pressure->LineInverted;
    A.Increment = Pressure->Increment;
    A.Format = Pressure->FormatStr;
    A.Title = CaptionOf(*Pressure);
    GraphChart->SetPressureAxis(A);
    // The pressure channel has no curve of its own here.
    if (D.CurrentChannel == Pressure)
        SelectPressureGraphChannel();
    for (TQKDevCompMonitoring* C : D.Channels)
        C->CreatePressureGraphSeries();
    // Read only now, because SelectPressureGraphChannel may just have changed CurrentChannel. It
    // can still be the pressure channel when no other channel is visible.
    TQKDevCompMonitoring* Current = D.CurrentChannel;
    ViewFactory->SetColorStrip(csTop, true, Current ? Current->CompColor : clBtnFace);
    // Both strips are shown, but later colour changes through SetColorPanel reach only the top
    // one, which stands for the current channel.
    ColorPanel = csTop;
    ViewFactory->SetColorStrip(csLeft, true, Pressure->CompColor);
    GraphChart->SetDataRange(D.SessionStart, D.SessionStart + D.SampleCount * OneSecond);
    GraphChart->SetVisibleIndexRange(1, D.SampleCount);
    GraphChart->SetLastIndex(D.SampleCount);
    GraphChart->SetRepaintHeld(false);
    GraphChart->Repaint();
    GraphChart->Show();
}

// ---------------- table ----------------

void TQKDeviceViews::CreateTable()
{
    // The cells receive the state of the position panel when they are built, so SetGPSPanelVisible
    // has to rebuild the table when it changes. The lookup captures this object, so the cells must
    // not be used after the views are gone.
    TableCells =
        std::make_shared<TQKTableCells>(D.Channels, D.SessionStart, GPSPanelVisible,
                                        [this](int Sample, TQKGPSFix& Fix) { return GPSFixOf(Sample, Fix); });
    ColorPanel = csNone;
    if (!ViewFactory)
        return;
    ViewFactory->SetColorStrip(csLeft, false, clBtnFace);
    ViewFactory->SetColorStrip(csTop, false, clBtnFace);
    TableGrid = ViewFactory->CreateTable(*TableCells);
    if (TableGrid)
        TableGrid->SetSampleCount(D.SampleCount);
}

// ---------------- controlling mode ----------------

void TQKDeviceViews::SetCompMenuEnabled(bool Enabled)
{
    if (!D.CompMenu)
        return;
    // In controlling mode every row is shown, so the menu that switches rows goes.
    D.CompMenu->SetMenuShown(Enabled);
    for (int I = 0; I < D.CompMenu->Count(); ++I)
        D.CompMenu->SetItemEnabled(I, Enabled);
}

void TQKDeviceViews::EnterControllingMode()
{
    if (ControllingMode)
        return;
    SetCompMenuEnabled(false);
    // Starts as the diagram window. EndControllingMode compares against it to tell whether a
    // component's dialog has taken its place.
    D.CurrentForm = D.DiagramForm;
    if (D.DiagramForm)
        D.DiagramForm->Hide();
    View = vwNone;
    TearDownView();
    View = vwControlling;
    ColorPanel = csForm;
    if (D.OnViewChanged)
        D.OnViewChanged(vwControlling);
    // Set after OnViewChanged, so that callback still sees the flag false, and before ShowAllRows,
    // which may open a dialog.
    ControllingMode = true;
    ShowAllRows();
}

void TQKDeviceViews::ShowAllRows()
{
    D.NextRowTop = D.CompTop();
    // Devices that only take commands name the component whose dialog opens; others the channel.
    TQKDevComp* Current = D.CurrentComponent ? D.CurrentComponent : D.CurrentChannel;
    for (TQKDevComp* C : D.Components) {
        // Unlike ArrangeComponents, this ignores RowVisible, so rows the operator switched off
        // appear as well.
        if (!C->IsRow)
            continue;
        C->Top = D.NextRowTop;
        C->Visible = true;
        // With Top 10, Height 40 and a distance of 4 the next row starts at 54. If that was the
        // last row, the panel height reported below is 54 + 5 = 59.
        D.NextRowTop = C->Top + C->Height + D.CompDistance;
        C->Repaint();
        if (C == Current)
            C->OpenControllingForm();
    }
    if (OnRowPanelHeight)
        OnRowPanelHeight(D.NextRowTop + RowPanelPadding);
}

void TQKDeviceViews::EndControllingMode()
{
    SetCompMenuEnabled(true);
    // Only a component's dialog has to be released; the diagram window stays. The place is taken
    // over before the release, while the dialog still exists.
    if (D.CurrentForm && D.CurrentForm != D.DiagramForm) {
        if (TQKDevComp* Owner = D.CurrentForm->Component()) {
            // The diagram window comes back where the dialog stood.
            if (ViewFactory)
                ViewFactory->TakeFormPlace(D.CurrentForm);
            Owner->ReleaseControllingForm();
        }
    }
    D.CurrentForm = nullptr;
    ControllingMode = false;
}

void TQKDeviceViews::LeaveControllingMode(quint8 ViewNr)
{
    if (!ControllingMode)
        return;
    // This must come before SwitchView below: with ControllingMode still set, SwitchView would
    // call this method again without end.
    EndControllingMode();
    ArrangeComponents();
    if (D.RecalcPending) {
        // Done before the new view is built, so that its curves or table start from the
        // recalculated samples.
        D.RecalculateAllSamples();
        D.RecalcPending = false;
    }
    // Without a pressure channel the pressure graph would leave no view at all.
    if (ViewNr == vwPressureGraph && (!D.PressureSensorExists() || !D.PressureComponent))
        ViewNr = vwTimeGraph;
    // View is still vwControlling here, so SwitchView would take the same number as no change and
    // return without building a view.
    if (ViewNr == vwControlling)
        ViewNr = vwTimeGraph;
    SwitchView(ViewNr);
    if (D.DiagramForm)
        D.DiagramForm->Show();
}

// ---------------- rows and selection ----------------

void TQKDeviceViews::ShowComponentWindows()
{
    ArrangeComponents();
    if (Screen)
        Screen->ShowComponentWindows();
}

void TQKDeviceViews::ArrangeComponents()
{
    D.NextRowTop = D.CompTop();
    for (TQKDevComp* C : D.Components) {
        if (C->IsRow && C->RowVisible) {
            C->Top = D.NextRowTop;
            C->Visible = true;
            D.NextRowTop += C->Height + D.CompDistance;
        } else {
            // A hidden row takes no space: NextRowTop stays, and the rows after it move up.
            C->Visible = false;
        }
        C->Repaint();
    }
    if (OnRowPanelHeight)
        OnRowPanelHeight(D.NextRowTop + RowPanelPadding);
    // A selected channel keeps its selection if its row and line are both visible. Otherwise the
    // first suitable channel is chosen, leaving out the pressure channel in the pressure graph.
    auto* Selected = dynamic_cast<TQKDevCompMonitoring*>(D.SelectedComponent);
    if (Selected && Selected->Visible && Selected->LineVisible)
        Selected->SelectChannel();
    else if (View == vwPressureGraph)
        SelectPressureGraphChannel();
    else
        SelectTimeGraphChannel();
}

void TQKDeviceViews::SelectComponent(TQKDevComp* Comp)
{
    // Only a component still in the lists counts as the previous selection.
    TQKDevComp* Previous = D.SelectedComponent;
    // The search compares addresses only. A pointer no longer in the list is dropped here, before
    // the dynamic_cast below would have to read the object.
    if (std::find(D.Components.begin(), D.Components.end(), Previous) == D.Components.end())
        Previous = nullptr;
    for (TQKDevComp* C : D.Components)
        if (C != Comp && C->Selected) {
            C->Selected = false;
            C->Repaint();
        }
    // Remembers the channel to return to after controlling. Going from channel A to component B
    // without samples stores A, and going on to another such component C keeps A, since B is no
    // channel. Selecting a channel clears the memory.
    if (ControllingMode) {
        if (dynamic_cast<TQKDevCompMonitoring*>(Comp))
            D.RememberedChannel = nullptr;
        else if (auto* P = dynamic_cast<TQKDevCompMonitoring*>(Previous))
            D.RememberedChannel = P;
    }
    // A null Comp clears the selection and leaves the window caption as it was.
    D.SelectedComponent = Comp;
    if (!Comp)
        return;
    Comp->Selected = true;
    Comp->Repaint();
    if (D.DiagramForm)
        D.DiagramForm->SetCaption(CaptionOf(*Comp));
}

void TQKDeviceViews::SelectFirstChannel(bool SkipPressure)
{
    // A remembered channel comes first, without the visibility and pressure tests that the search
    // below applies.
    TQKDevCompMonitoring* Target = D.RememberedChannel ? D.RememberedChannel : nullptr;
    if (!Target) {
        const TQKDevCompMonitoring* Pressure = D.PressureComponent;
        for (TQKDevCompMonitoring* C : D.Channels) {
            if (SkipPressure && C == Pressure)
                continue;
            if (C->Visible && C->LineVisible) {
                Target = C;
                break;
            }
        }
    }
    // With no suitable channel the selection and CurrentChannel stay unchanged.
    if (!Target)
        return;
    Target->SelectChannel();
    SelectComponent(Target);
    D.CurrentChannel = Target;
    // The remembered channel serves once; the next call searches the list again unless a new one
    // was stored.
    D.RememberedChannel = nullptr;
}

void TQKDeviceViews::SelectTimeGraphChannel()
{
    SelectFirstChannel(false);
}

void TQKDeviceViews::SelectPressureGraphChannel()
{
    SelectFirstChannel(true);
}

// ---------------- cursor sample ----------------

void TQKDeviceViews::RepaintChannelRows()
{
    for (TQKDevCompMonitoring* C : D.Channels) {
        C->Repaint();
        C->UpdateValueWindow();
    }
}

void TQKDeviceViews::ShowGPSLabels(int Sample)
{
    TQKGPSFix Fix;
    // The order matters: Fix is read only after GPSFixOf has filled it. Sample 0 stands for no
    // sample, and a fix without a time counts as none, so the panels are emptied.
    const bool HasFix = Sample >= 1 && GPSFixOf(Sample, Fix) && Fix.UTC > 0;
    auto Put = [](TQKTextPanel* P, const QString& T) {
        if (P)
            P->SetText(T);
    };
    if (!HasFix) {
        Put(LatitudePanel, QString());
        Put(LongitudePanel, QString());
        Put(UTCPanel, QString());
        return;
    }
    Put(LatitudePanel, PositionToStr(Fix.Latitude) + " ");
    Put(LongitudePanel, PositionToStr(Fix.Longitude) + " ");
    Put(UTCPanel, FormatDateTime(QStringLiteral("yyyy-mm-dd hh:nn:ss"), Fix.UTC) + " ");
}

void TQKDeviceViews::ShowCursorSample(int Sample)
{
    if (Sample < 1 || Sample > D.SampleCount) {
        // CursorSample 0 means no cursor. The test makes repeated calls outside the data cheap, as
        // rows and labels are cleared only the first time.
        if (D.CursorSample != 0) {
            D.CursorSample = 0;
            RepaintChannelRows();
            ShowGPSLabels(0);
        }
        return;
    }
    if (Sample == D.CursorSample)
        return;
    D.CursorSample = Sample;
    // LastSampleTime follows the cursor here: for sample 90 it becomes SessionStart plus 90
    // seconds, even if the session holds more samples.
    D.LastSampleTime = D.SessionStart + Sample * OneSecond;
    RepaintChannelRows();
    if (ControllingMode)
        if (TQKDevComp* C = D.SelectedComponent)
            C->RefreshControllingForm();
    if (GPSPanelVisible)
        ShowGPSLabels(Sample);
}

// ---------------- LEDs ----------------

void TQKDeviceViews::CreateLEDs()
{
    if (!ViewFactory)
        return;
    const QSize S = ViewFactory->LEDPanelSize();
    // On a panel 100 wide and 20 high, Top is 10 - 5 = 5 and Left is (100 - 40) / 2 = 30, which
    // puts the LEDs at 30, 43 and 56.
    const int Top = S.height() / 2 - LEDHalfHeight;
    const int Left = (S.width() - LEDRowWidth) / 2;
    TQKLedIndicator* Tx = ViewFactory->CreateLED({clLime, clGreen, Left, Top});
    TQKLedIndicator* Rx = ViewFactory->CreateLED({clAqua, clBlue, Left + LEDStep, Top});
    TQKLedIndicator* Status = ViewFactory->CreateLED({clYellow, clOlive, Left + 2 * LEDStep, Top});
    D.SetLEDs(Tx, Rx, Status);
}

// ---------------- the controlling dialog ----------------

void TQKDeviceViews::RefreshCals()
{
    // CurrentForm can be null or the diagram window. The cast then gives null unless the form has
    // the controlling interface, and nothing is refreshed.
    if (auto* F = dynamic_cast<TQKControllingFormIntf*>(D.CurrentForm))
        F->RefreshCals();
}

void TQKDeviceViews::EnableControllingButtons()
{
    // The dialog's send controls follow the connection.
    if (auto* F = dynamic_cast<TQKControllingFormIntf*>(D.CurrentForm))
        F->BuEnabled(true);
}

// ---------------- the screen ----------------

void TQKDeviceViews::SetComponentsCaption(const QString& Caption)
{
    if (Screen)
        Screen->SetComponentsCaption(Caption);
}

void TQKDeviceViews::HideComponentWindows()
{
    if (Screen)
        Screen->HideComponentWindows();
}

void TQKDeviceViews::ShowAlarmWindow(const QString& Text)
{
    if (Screen)
        Screen->ShowAlarmWindow(Text);
}

void TQKDeviceViews::FreeAlarmWindow()
{
    if (Screen)
        Screen->FreeAlarmWindow();
}

TQKValueWindowIntf* TQKDeviceViews::CreateValueWindow()
{
    // Callers must expect null when no screen is set.
    return Screen ? Screen->CreateValueWindow() : nullptr;
}

TQKOptionsFormIntf* TQKDeviceViews::CreateOptionsForm(const TQKOptionsValues& Values,
                                                      const TQKOptionsCallbacks& Callbacks)
{
    return Screen ? Screen->CreateOptionsForm(Values, Callbacks) : nullptr;
}

bool TQKDeviceViews::Confirm(const QString& Question)
{
    // Without a screen nobody can answer, and the result is false, the same as a refusal.
    return Screen && Screen->Confirm(Question);
}

void TQKDeviceViews::ShowBatteryOptions()
{
    if (Screen)
        Screen->ShowBatteryOptions();
}

void TQKDeviceViews::SetGPSPanelVisible(bool Visible)
{
    // The labels and the table change only when the state does, while the screen below is told on
    // every call.
    if (Visible != GPSPanelVisible) {
        GPSPanelVisible = Visible;
        ShowGPSLabels(Visible ? D.CursorSample : 0);
        // A table on the screen gains or loses its position columns at once.
        if (View == vwTable) {
            // CreateTable overwrites TableGrid without freeing it, so the old grid has to go
            // first.
            FreeTable();
            CreateTable();
        }
    }
    if (Screen)
        Screen->SetGPSPanelVisible(Visible);
}

// ---------------- the device's view operations ----------------

TQKDeviceViews& TQKDevice::Views()
{
    // Dereferenced without a test: FViews must be set before any view operation is called.
    return *FViews;
}

const TQKDeviceViews& TQKDevice::Views() const
{
    return *FViews;
}

void TQKDevice::SetViews(std::unique_ptr<TQKDeviceViews> Views)
{
    // The previous views object is destroyed here, so references obtained earlier from Views()
    // must not be used any more.
    FViews = std::move(Views);
}

void TQKDevice::SwitchView(quint8 ViewNr)
{
    FViews->SwitchView(ViewNr);
}

void TQKDevice::EnterControllingMode()
{
    FViews->EnterControllingMode();
}

void TQKDevice::LeaveControllingMode(quint8 ViewNr)
{
    FViews->LeaveControllingMode(ViewNr);
}

void TQKDevice::ZoomChartToAll()
{
    FViews->ZoomChartToAll();
}
