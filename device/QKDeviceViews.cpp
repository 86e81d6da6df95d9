// The views of the device object: the time graph, the pressure graph and the
// table in the diagram window, controlling mode, the rows of the components
// window and their selection, the sample under the cursor line, the online
// graph following the newest sample, and the LEDs.
#include "QKDevice.h"

#include "gps/QKGPSDataList.h"

#include "QKViewCommentChart.h"
#include "comp/QKDevCompMonitoring.h"
#include "comp/QKDeviceContext.h"
#include "comp/QKTableCells.h"
#include "interfaces/QKDeviceUi.h"
#include "interfaces/QKForm.h"
#include "interfaces/QKViewFactoryIntf.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr double OneSecond = 1.0 / 86400.0;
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
constexpr TColor clAqua = 0xFFFF00, clBlue = 0xFF0000;
constexpr TColor clYellow = 0x00FFFF, clOlive = 0x008080;

QString CaptionOf(const TQKDevComp& C)
{
    return C.CompName + "  [" + C.CompUnit + "]";
}

// The milliseconds of Samples seconds, at least 1 so that the bar can be built.
qint64 SpanMs(int Samples)
{
    return std::max<qint64>(1, qint64(std::max(Samples, 0)) * MsPerSecond);
}
} // namespace

bool TQKDevice::GPSFixOf(int Sample, TQKGPSFix& Fix) const
{
    // Without a position list every sample is without a fix.
    if (!GPSData)
        return false;
    if (GPSFixLookup)
        return GPSFixLookup(Sample, Fix);
    const TGPSFix& F = GPSData->At(Sample);
    if (F.IsEmpty())
        return false;
    Fix.Latitude = F.LatitudeBytes();
    Fix.Longitude = F.LongitudeBytes();
    Fix.UTC = F.UTC;
    return true;
}

// ---------------- switching ----------------

void TQKDevice::SwitchView(quint8 ViewNr)
{
    if (ViewNr == vwPressureGraph && (!PressureSensorExists() || !PressureComponent)) {
        // The main window checks the action of the view that stays.
        if (OnViewChanged)
            OnViewChanged(View);
        return;
    }
    if (ViewNr == View)
        return;
    if (ViewNr == vwControlling) {
        EnterControllingMode();
        return;
    }
    if (ControllingMode) {
        if (ViewNr != vwNone) {
            LeaveControllingMode(ViewNr);
            return;
        }
        // Closing a file in controlling mode: the dialog goes, no view is built.
        EndControllingMode();
    }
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
    View = ViewNr;
    if (OnViewChanged)
        OnViewChanged(ViewNr);
}

void TQKDevice::TearDownView()
{
    FreeGraph();
    FreeTable();
}

void TQKDevice::FreeGraph()
{
    for (TQKDevCompMonitoring* C : Channels)
        C->FreeSeries();
    if (!GraphChart)
        return;
    // The comment series and the axes go with the chart.
    TQKViewChart* Old = GraphChart;
    GraphChart = nullptr;
    Chart = nullptr;
    ChannelChart = nullptr;
    PressureGraph = nullptr;
    if (ViewFactory)
        ViewFactory->FreeChart(Old);
}

void TQKDevice::FreeTable()
{
    if (TableGrid) {
        TQKViewTable* Old = TableGrid;
        TableGrid = nullptr;
        if (ViewFactory)
            ViewFactory->FreeTable(Old);
    }
    TableCells.reset();
}

void TQKDevice::SetColorPanel(int Color)
{
    if (ControllingMode || ColorPanel == csForm) {
        if (TQKDevComp* C = SelectedComponent; C && C->ControllingForm)
            C->ControllingForm->SetColorStrip(Color);
        return;
    }
    if (ViewFactory && (ColorPanel == csLeft || ColorPanel == csTop))
        ViewFactory->SetColorStrip(TQKColorStrip(ColorPanel), true, Color);
}

// ---------------- time graph ----------------

void TQKDevice::CreateTimeGraph()
{
    if (!ViewFactory)
        return;
    TQKDevCompMonitoring* Current = CurrentChannel;
    ViewFactory->SetColorStrip(csTop, false, clBtnFace);
    ColorPanel = csLeft;
    ViewFactory->SetColorStrip(csLeft, true, Current ? Current->CompColor : clBtnFace);

    GraphChart = ViewFactory->CreateTimeGraph(&TimeStamps);
    if (!GraphChart)
        return;
    Chart = GraphChart;
    ChannelChart = GraphChart;
    // Cursor line only offline and in replay: online the graph follows the newest sample.
    GraphChart->SetCursorLine(!DeviceConnected);
    GraphChart->OnCommentClick = [this](int Index, Qt::MouseButtons Buttons) {
        CommentSeriesClick(Index, Buttons);
    };
    GraphChart->SetRepaintHeld(true);
    GraphChart->SetLastIndex(SampleCount);
    for (TQKDevCompMonitoring* C : Channels)
        C->CreateTimeGraphSeries();
    PlaceTimeGraphRange();
    GraphChart->SetRepaintHeld(false);
    if (CommentMarks.Count() > 1)
        CreateCommentSeries();
    GraphChart->Repaint();
    GraphChart->Show();
}

void TQKDevice::PlaceTimeGraphRange()
{
    const TDateTime DataEnd = SessionStart + SampleCount * OneSecond;
    if (DeviceConnected) {
        GraphChart->SetHorizontalBarMax(OnlineBarMax);
        GraphChart->SetHorizontalPageToMax();
        if (SessionStart + TenMinutes >= LastSampleTime) {
            GraphChart->BottomRangeChanged(LastSampleTime - TenMinutes, LastSampleTime);
            GraphChart->SetBottomAxisRange(SessionStart, SessionStart + TenMinutes);
        } else {
            GraphChart->SetHorizontalBarMax(SpanMs(SampleCount));
            GraphChart->BottomRangeChanged(LastSampleTime - TenMinutes, LastSampleTime);
            GraphChart->SetBottomAxisRange(LastSampleTime - TenMinutes, LastSampleTime);
        }
        return;
    }
    GraphChart->SetHorizontalBarMax(SpanMs(SampleCount));
    GraphChart->BottomRangeChanged(SessionStart, DataEnd);
    GraphChart->SetBottomAxisRange(SessionStart, DataEnd);
}

void TQKDevice::CreateCommentSeries()
{
    // The comments object keeps CommentMarks in step with the comments menu.
    if (GraphChart && View != vwPressureGraph && !GraphChart->HasCommentSeries())
        GraphChart->CreateCommentSeries(&CommentMarks);
}

void TQKDevice::CommentSeriesClick(int ValueIndex, Qt::MouseButtons Buttons)
{
    if (ValueIndex < 0)
        return;
    // Mark i is the comment of record index i (menu item i + 2).
    if (Buttons == Qt::LeftButton)
        GoToComment(ValueIndex);
    else if (Buttons == Qt::RightButton)
        DeleteComment(ValueIndex);
}

TQKCommentChart& TQKDevice::ViewCommentChart()
{
    if (!FViewCommentChart)
        FViewCommentChart = std::make_shared<TQKViewCommentChart>(*this);
    return *FViewCommentChart;
}

void TQKDevice::FollowNewestSample()
{
    if (!GraphChart || View != vwTimeGraph)
        return;
    GraphChart->SetDataEnd(LastSampleTime);
    GraphChart->SetLastIndex(SampleCount);
    if (!GraphChart->Zoomed() && LastSampleTime > GraphChart->BottomMax()) {
        GraphChart->SetHorizontalBarMax(SpanMs(SampleCount));
        const double Shift = LastSampleTime - GraphChart->BottomMax();
        GraphChart->BottomRangeChanged(GraphChart->BottomMin() + Shift, GraphChart->BottomMax() + Shift);
        GraphChart->ScrollBottomAxis(Shift);
    }
    // An undo-zoom returns to the last ten minutes.
    if (LastSampleTime - SessionStart > TenMinutes)
        GraphChart->SetSavedTimeRange(LastSampleTime - TenMinutes, LastSampleTime);
}

void TQKDevice::UpdateViewAfterSample()
{
    switch (View) {
    case vwTimeGraph:
        if (!GraphChart)
            return;
        GraphChart->SetLastIndex(SampleCount);
        if (!(GraphChart->Zoomed() && GraphChart->VisibleIndexSpan() >= FollowSpanLimit))
            FollowNewestSample();
        GraphChart->Repaint();
        break;
    case vwPressureGraph:
        if (!GraphChart)
            return;
        GraphChart->SetLastIndex(SampleCount);
        GraphChart->SetDataEnd(SessionStart + SampleCount * OneSecond);
        GraphChart->SetVisibleIndexRange(1, SampleCount);
        GraphChart->Repaint();
        break;
    case vwTable:
        if (TableGrid) {
            TableGrid->SetSampleCount(SampleCount);
            TableGrid->SelectLastRow();
        }
        break;
    default:
        break;
    }
}

void TQKDevice::ClearViewSeries()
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

void TQKDevice::RestartViewAfterConfigChange()
{
    if (!GraphChart || (View != vwTimeGraph && View != vwPressureGraph))
        return;
    RescaleCountdown = 0;
    GraphChart->UndoZoom();
    GraphChart->SetLastIndex(SampleCount);
    GraphChart->SetDataRange(SessionStart, SessionStart + SampleCount * OneSecond);
    if (View == vwTimeGraph) {
        GraphChart->SetHorizontalBarMax(OnlineBarMax);
        GraphChart->SetHorizontalPageToMax();
        GraphChart->SetBottomAxisRange(LastSampleTime - TenMinutes, LastSampleTime);
    } else {
        GraphChart->SetVisibleIndexRange(1, SampleCount);
    }
    GraphChart->Repaint();
}

void TQKDevice::ViewAfterSessionStop()
{
    if (!GraphChart || View != vwTimeGraph)
        return;
    // The online graph had no cursor sample: the line starts on the newest one.
    if (CursorSample <= 0 || CursorSample > SampleCount)
        CursorSample = SampleCount;
    GraphChart->SetCursorLine(true);
    GraphChart->SetDataEnd(SessionStart + SampleCount * OneSecond);
    // An undo-zoom shows all data from now on.
    GraphChart->ResetSavedTimeRange();
    GraphChart->SetHorizontalBarMax(SpanMs(SampleCount));
    GraphChart->SetHorizontalPageToMax();
    // The visible range again, so that the bar shows where it lies in the whole file.
    GraphChart->BottomRangeChanged(GraphChart->BottomMin(), GraphChart->BottomMax());
    GraphChart->Repaint();
}

void TQKDevice::ZoomChartToAll()
{
    if (GraphChart)
        GraphChart->ZoomToAll();
}

// ---------------- pressure graph ----------------

void TQKDevice::CreatePressureGraph()
{
    TQKDevCompMonitoring* Pressure = PressureComponent;
    if (!ViewFactory || !Pressure)
        return;
    GraphChart = ViewFactory->CreatePressureGraph(&Pressure->Values);
    if (!GraphChart)
        return;
    Chart = GraphChart;
    ChannelChart = GraphChart;
    PressureGraph = GraphChart;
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
    if (CurrentChannel == Pressure)
        SelectPressureGraphChannel();
    for (TQKDevCompMonitoring* C : Channels)
        C->CreatePressureGraphSeries();
    TQKDevCompMonitoring* Current = CurrentChannel;
    ViewFactory->SetColorStrip(csTop, true, Current ? Current->CompColor : clBtnFace);
    ColorPanel = csTop;
    ViewFactory->SetColorStrip(csLeft, true, Pressure->CompColor);
    GraphChart->SetDataRange(SessionStart, SessionStart + SampleCount * OneSecond);
    GraphChart->SetVisibleIndexRange(1, SampleCount);
    GraphChart->SetLastIndex(SampleCount);
    GraphChart->SetRepaintHeld(false);
    GraphChart->Repaint();
    GraphChart->Show();
}

// ---------------- table ----------------

void TQKDevice::CreateTable()
{
    TableCells =
        std::make_shared<TQKTableCells>(Channels, SessionStart, GPSPanelVisible,
                                        [this](int Sample, TQKGPSFix& Fix) { return GPSFixOf(Sample, Fix); });
    ColorPanel = csNone;
    if (!ViewFactory)
        return;
    ViewFactory->SetColorStrip(csLeft, false, clBtnFace);
    ViewFactory->SetColorStrip(csTop, false, clBtnFace);
    TableGrid = ViewFactory->CreateTable(*TableCells);
    if (TableGrid)
        TableGrid->SetSampleCount(SampleCount);
}

// ---------------- controlling mode ----------------

void TQKDevice::SetCompMenuEnabled(bool Enabled)
{
    if (!CompMenu)
        return;
    for (int I = 0; I < CompMenu->Count(); ++I)
        CompMenu->SetItemEnabled(I, Enabled);
}

void TQKDevice::EnterControllingMode()
{
    if (ControllingMode)
        return;
    SetCompMenuEnabled(false);
    CurrentForm = DiagramForm;
    if (DiagramForm)
        DiagramForm->Hide();
    View = vwNone;
    TearDownView();
    View = vwControlling;
    ColorPanel = csForm;
    if (OnViewChanged)
        OnViewChanged(vwControlling);
    ControllingMode = true;
    ShowAllRows();
}

void TQKDevice::ShowAllRows()
{
    NextRowTop = CompTop();
    // Devices that only take commands name the component whose dialog opens; others the channel.
    TQKDevComp* Current = CurrentComponent ? CurrentComponent : CurrentChannel;
    for (TQKDevComp* C : Components) {
        if (!C->IsRow)
            continue;
        C->Top = NextRowTop;
        C->Visible = true;
        NextRowTop = C->Top + C->Height + CompDistance;
        C->Repaint();
        if (C == Current)
            C->OpenControllingForm();
    }
    if (OnRowPanelHeight)
        OnRowPanelHeight(NextRowTop + RowPanelPadding);
}

void TQKDevice::EndControllingMode()
{
    SetCompMenuEnabled(true);
    if (CurrentForm && CurrentForm != DiagramForm) {
        if (TQKDevComp* Owner = CurrentForm->Component()) {
            // The diagram window comes back where the dialog stood.
            if (ViewFactory)
                ViewFactory->TakeFormPlace(CurrentForm);
            Owner->ReleaseControllingForm();
        }
    }
    CurrentForm = nullptr;
    ControllingMode = false;
}

void TQKDevice::LeaveControllingMode(quint8 ViewNr)
{
    if (!ControllingMode)
        return;
    EndControllingMode();
    ArrangeComponents();
    if (RecalcPending) {
        RecalculateAllSamples();
        RecalcPending = false;
    }
    // Without a pressure channel the pressure graph would leave no view at all.
    if (ViewNr == vwPressureGraph && (!PressureSensorExists() || !PressureComponent))
        ViewNr = vwTimeGraph;
    if (ViewNr == vwControlling)
        ViewNr = vwTimeGraph;
    SwitchView(ViewNr);
    if (DiagramForm)
        DiagramForm->Show();
}

// ---------------- rows and selection ----------------

void TQKDevice::ShowComponentWindows()
{
    ArrangeComponents();
}

void TQKDevice::ArrangeComponents()
{
    NextRowTop = CompTop();
    for (TQKDevComp* C : Components) {
        if (C->IsRow && C->RowVisible) {
            C->Top = NextRowTop;
            C->Visible = true;
            NextRowTop += C->Height + CompDistance;
        } else {
            C->Visible = false;
        }
        C->Repaint();
    }
    if (OnRowPanelHeight)
        OnRowPanelHeight(NextRowTop + RowPanelPadding);
    auto* Selected = dynamic_cast<TQKDevCompMonitoring*>(SelectedComponent);
    if (Selected && Selected->Visible && Selected->LineVisible)
        Selected->SelectChannel();
    else if (View == vwPressureGraph)
        SelectPressureGraphChannel();
    else
        SelectTimeGraphChannel();
}

void TQKDevice::SelectComponent(TQKDevComp* Comp)
{
    // Only a component still in the lists counts as the previous selection.
    TQKDevComp* Previous = SelectedComponent;
    if (std::find(Components.begin(), Components.end(), Previous) == Components.end())
        Previous = nullptr;
    for (TQKDevComp* C : Components)
        if (C != Comp && C->Selected) {
            C->Selected = false;
            C->Repaint();
        }
    if (ControllingMode) {
        if (dynamic_cast<TQKDevCompMonitoring*>(Comp))
            RememberedChannel = nullptr;
        else if (auto* P = dynamic_cast<TQKDevCompMonitoring*>(Previous))
            RememberedChannel = P;
    }
    SelectedComponent = Comp;
    if (!Comp)
        return;
    Comp->Selected = true;
    Comp->Repaint();
    if (DiagramForm)
        DiagramForm->SetCaption(CaptionOf(*Comp));
}

void TQKDevice::SelectFirstChannel(bool SkipPressure)
{
    TQKDevCompMonitoring* Target = RememberedChannel ? RememberedChannel : nullptr;
    if (!Target) {
        const TQKDevCompMonitoring* Pressure = PressureComponent;
        for (TQKDevCompMonitoring* C : Channels) {
            if (SkipPressure && C == Pressure)
                continue;
            if (C->Visible && C->LineVisible) {
                Target = C;
                break;
            }
        }
    }
    if (!Target)
        return;
    Target->SelectChannel();
    SelectComponent(Target);
    CurrentChannel = Target;
    RememberedChannel = nullptr;
}

void TQKDevice::SelectTimeGraphChannel()
{
    SelectFirstChannel(false);
}

void TQKDevice::SelectPressureGraphChannel()
{
    SelectFirstChannel(true);
}

// ---------------- cursor sample ----------------

void TQKDevice::RepaintChannelRows()
{
    for (TQKDevCompMonitoring* C : Channels) {
        C->Repaint();
        C->UpdateValueWindow();
    }
}

void TQKDevice::ShowGPSLabels(int Sample)
{
    TQKGPSFix Fix;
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

void TQKDevice::ShowCursorSample(int Sample)
{
    if (Sample < 1 || Sample > SampleCount) {
        if (CursorSample != 0) {
            CursorSample = 0;
            RepaintChannelRows();
            ShowGPSLabels(0);
        }
        return;
    }
    if (Sample == CursorSample)
        return;
    CursorSample = Sample;
    LastSampleTime = SessionStart + Sample * OneSecond;
    RepaintChannelRows();
    if (ControllingMode)
        if (TQKDevComp* C = SelectedComponent)
            C->RefreshControllingForm();
    if (GPSPanelVisible)
        ShowGPSLabels(Sample);
}

// ---------------- LEDs ----------------

void TQKDevice::CreateLEDs()
{
    if (!ViewFactory)
        return;
    const QSize S = ViewFactory->LEDPanelSize();
    const int Top = S.height() / 2 - LEDHalfHeight;
    const int Left = (S.width() - LEDRowWidth) / 2;
    TQKLedIndicator* Tx = ViewFactory->CreateLED({clLime, clGreen, Left, Top});
    TQKLedIndicator* Rx = ViewFactory->CreateLED({clAqua, clBlue, Left + LEDStep, Top});
    TQKLedIndicator* Status = ViewFactory->CreateLED({clYellow, clOlive, Left + 2 * LEDStep, Top});
    SetLEDs(Tx, Rx, Status);
}
