// The channel's row: painting, mouse, selection and its graph series.
#include "comp/QKDevCompMonitoring.h"

#include "interfaces/QKChartIntf.h"
#include "interfaces/QKForm.h"

#include <QFontMetrics>
#include <QPainter>

namespace {
// Distances from the right end of the row: at a width of 250 the value box ends at 209 and the
// unit runs from 211 to 250.
constexpr int ValueRightGap = 41, UnitRightGap = 39;
constexpr int TextDx = 2, TextDy = 5, FilterLineDy = 3;
constexpr int ColorStripWidth = 8;
constexpr int ValueTextRightGap = 2, ValueTextTop = 1;
constexpr int AxisTitleAngle = 90;
constexpr int AxisTitlePixels = 15;
constexpr int PressureAxisLabelsSeparation = 100;
} // namespace

void TQKDevCompMonitoring::SetCompWidth(int NewWidth)
{
    Width = NewWidth;
    // Only the right edge moves. QRect::bottom() is the last row inside the rectangle while
    // RowRect takes the edge after it; without the + 1 the box would lose a pixel of height at
    // each change of width.
    ValueRect = RowRect(ValueRect.left(), ValueRect.top(), Width - ValueRightGap, ValueRect.bottom() + 1);
    UnitRect = RowRect(Width - UnitRightGap, 0, Width, Height);
}

void TQKDevCompMonitoring::Paint(QPainter& P)
{
    // The background goes first, since the parts are painted over it.
    EraseBackground(P);
    DrawSelectionMark(P, MarkRect);
    DrawValue(P, ValueRect);
    DrawUnit(P, UnitRect);
    DrawName(P, NameRect);
}

void TQKDevCompMonitoring::DrawName(QPainter& P, const QRect& Rect)
{
    // The button shows its edge only where a click has an effect: the line is visible or the
    // device is in controlling mode, and it is not busy.
    const bool Edge = (Hovered || Pressed) && (LineVisible || Device.ControllingMode()) && !Device.Busy();
    DrawButtonFace(P, Rect, Edge, Pressed, BF_MIDDLE | BF_RECT);
    const QRect R = ShrinkRect(Rect, 1);
    P.setFont(SmallRowFont());
    P.setPen(ColorFromTColor(clWindowText));
    TextOutAt(P, R.left() + TextDx, R.top() + TextDy, CompName, R);
    // A line over the name tells that averaging is on.
    const int W = QFontMetrics(P.font()).horizontalAdvance(CompName);
    // The line is drawn in both cases; without averaging it takes the colour of the button face
    // and so disappears.
    P.setPen(ColorFromTColor(Averaging() ? clWindowText : clBtnFace));
    P.drawLine(R.left() + TextDx, R.top() + FilterLineDy, R.left() + TextDx + W - 1, R.top() + FilterLineDy);
}

void TQKDevCompMonitoring::DrawValue(QPainter& P, const QRect& Rect)
{
    P.setBrush(ColorFromTColor(clBtnFace));
    DrawEdge(P, Rect, BDR_SUNKENOUTER, BF_MIDDLE | BF_RECT);
    const QRect R = ShrinkRect(Rect, 1);
    // In a box narrower than the strip, the strip ends at the box's edge and the white part is
    // left empty.
    const int StripRight = std::min(R.left() + ColorStripWidth, R.right() + 1);
    FillRectColor(P, RowRect(R.left(), R.top(), StripRight, R.bottom() + 1), CompColor);
    FillRectColor(P, RowRect(StripRight, R.top(), R.right() + 1, R.bottom() + 1), clWhite);
    P.setFont(ValueRowFont());
    P.setPen(ColorFromTColor(TextColor));
    // For a gap or a cursor outside the list the text is empty, and the box shows just its colour
    // strip.
    const QString Text = FormatValue(Device.CursorSample());
    const int W = QFontMetrics(P.font()).horizontalAdvance(Text);
    // Clipped to the white part: a value never covers the colour strip.
    const QRect TextArea = RowRect(StripRight, R.top(), R.right() + 1, R.bottom() + 1);
    // Right-aligned: the start is found from the text width, so the text ends 2 pixels before the
    // inner edge of the box.
    TextOutAt(P, R.right() + 1 - W - ValueTextRightGap, ValueTextTop, Text, TextArea);
}

void TQKDevCompMonitoring::DrawUnit(QPainter& P, const QRect& Rect)
{
    const QRect R = ShrinkRect(Rect, 1);
    P.setFont(SmallRowFont());
    P.setPen(ColorFromTColor(clWindowText));
    TextOutAt(P, R.left() + TextDx, TextDy, CompUnit, R);
}

void TQKDevCompMonitoring::MouseEnter()
{
    Hovered = true;
    Repaint();
}

void TQKDevCompMonitoring::MouseLeave()
{
    Hovered = false;
    Repaint();
}

// Tells whether the chart shows a curve of this channel that can be widened: in the time graph,
// and in the pressure graph unless this is the pressure channel itself, which serves as the axis
// there.
bool TQKDevCompMonitoring::HoldsPressedWidth() const
{
    return Device.View() == vwTimeGraph ||
           (Device.View() == vwPressureGraph &&
            Device.PressureComponent() != static_cast<const TQKDevComp*>(this));
}

void TQKDevCompMonitoring::MouseDown(const TQKMouseEvent& E)
{
    if (E.Button != Qt::LeftButton || !Enabled || Device.Busy() || !PointOnRect(NameRect, E.Pos))
        return;
    Pressed = true;
    Repaint();
    // Widens the curve while the button is held, from 1 to 6 pixels for a pen width of 1; MouseUp
    // sets it back. PenWidth itself is not touched, so the setting stays as it was.
    if (!Device.ControllingMode() && LineVisible && HoldsPressedWidth() && Series)
        Series->SetLineWidth(PenWidth + PressedExtraWidth);
    SelectChannel();
}

void TQKDevCompMonitoring::MouseUp(const TQKMouseEvent& E)
{
    if (E.Button != Qt::LeftButton)
        return;
    // The mouse position is not checked, so a release outside the name button also ends the press
    // and restores the curve.
    if (HoldsPressedWidth() && Series && Series->LineWidth() != PenWidth)
        Series->SetLineWidth(PenWidth);
    Pressed = false;
    Repaint();
}

// Makes this the current channel. In controlling mode that opens the controlling form; otherwise
// the visible axis, the selection, and the colour strip and caption of the diagram window move
// over to this channel.
void TQKDevCompMonitoring::SelectChannel()
{
    if (Device.ControllingMode()) {
        Device.SetCurrentChannel(this);
        OpenControllingForm();
        return;
    }
    // A channel whose curve is hidden or not on the chart cannot become current here, as its axis
    // would belong to no visible line.
    if (!InGraphView() || !Series || !Series->Active())
        return;
    TQKDevCompMonitoring* Current = Device.CurrentChannel();
    // Without a current channel there is no axis to hide; this one becomes it.
    if (Current && Current->Axis == Axis)
        return;
    // The former axis is hidden before CurrentChannel changes; afterwards the device no longer
    // leads to it.
    if (Current && Current->Axis)
        Current->Axis->SetVisible(false);
    Device.SetCurrentChannel(this);
    Device.SelectComponent(this);
    if (TQKForm* Diagram = Device.DiagramWindow()) {
        Diagram->SetColorStrip(CompColor);
        Diagram->SetCaption(CompName + "  [" + CompUnit + "]");
    }
    if (Axis)
        Axis->SetVisible(true);
}

void TQKDevCompMonitoring::CreateTimeGraphSeries()
{
    TQKChartIntf* Chart = Device.Chart();
    if (!Chart)
        return;
    // The time stamps belong to the device and serve as X values for its channels; sample N of
    // Values pairs with time stamp N.
    TQKSeriesSpec S = BaseSeriesSpec(&Device.TimeStamps(), &Values);
    S.XDateTime = true;
    S.Title = CompName + " [" + CompUnit + "]";
    TQKAxisSpec A = BaseAxisSpec();
    A.TitleAngle = AxisTitleAngle;
    A.TitleFontName = QStringLiteral("Arial");
    A.TitleFontPixels = AxisTitlePixels;
    A.TitleColor = clBlack;
    AttachSeries(*Chart, S, A);
}

void TQKDevCompMonitoring::CreatePressureGraphSeries()
{
    TQKChartIntf* Chart = Device.Chart();
    // The cast gives null when there is no pressure component or it is not a monitoring channel.
    // The method then returns before AttachSeries, and an existing series stays.
    auto* Pressure = dynamic_cast<TQKDevCompMonitoring*>(Device.PressureComponent());
    if (!Chart || !Pressure)
        return;
    // Values across, the pressure of the same sample downward.
    TQKSeriesSpec S = BaseSeriesSpec(&Values, &Pressure->Values);
    // The X values are measurements that may rise and fall from sample to sample, unlike time
    // stamps, so the points must be joined in sample order and not sorted by X.
    S.Ordered = false;
    S.IgnoreNulls = false;
    S.DrawAllPoints = true;
    S.Title = CompName;
    TQKAxisSpec A = BaseAxisSpec();
    A.Horizontal = true;
    A.OtherSide = true;
    A.LabelsSeparation = PressureAxisLabelsSeparation;
    AttachSeries(*Chart, S, A);
}

// Collects what both graphs share. A hidden line still gets its series, only an inactive one, and
// SelectChannel() turns such a channel away.
TQKSeriesSpec TQKDevCompMonitoring::BaseSeriesSpec(TQKMessDataList* X, TQKMessDataList* Y) const
{
    TQKSeriesSpec S;
    S.XValues = X;
    S.YValues = Y;
    S.Active = LineVisible;
    S.LineWidth = PenWidth;
    S.Color = CompColor;
    return S;
}

TQKAxisSpec TQKDevCompMonitoring::BaseAxisSpec() const
{
    TQKAxisSpec A;
    A.Format = FormatStr;
    A.Increment = Increment;
    A.Min = YAxisMin;
    A.Max = YAxisMax;
    A.Inverted = LineInverted;
    return A;
}

// Replaces the channel's series and axis. The old series is released before the new one is
// created, and binding comes last because it needs both. The channel owns the series through
// Series, while Axis is a plain pointer.
void TQKDevCompMonitoring::AttachSeries(TQKChartIntf& Chart, const TQKSeriesSpec& S, const TQKAxisSpec& A)
{
    FreeSeries();
    Series.reset(Chart.CreateSeries(S));
    Axis = Chart.AddCustomAxis(A);
    // Only the current channel's axis is shown.
    if (Device.CurrentChannel() == this)
        SelectChannel();
    else if (Axis)
        Axis->SetVisible(false);
    Chart.BindSeriesToAxis(Series.get(), Axis);
}

// Afterwards both pointers are null, which the mouse and selection methods test before they touch
// the chart. Calling it again does no harm.
void TQKDevCompMonitoring::FreeSeries()
{
    Series.reset();
    // The axis goes with the chart.
    Axis = nullptr;
}
