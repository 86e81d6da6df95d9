/*
 * Runs one measuring channel: its stored samples, moving average, alarm limits, graph line and
 * optional value window. The constructor builds the popup menu and reads most settings; the
 * decimals and the axis limits come from separate calls. Calibrate deals with one stored sample,
 * and ShowNewSample repaints the row, refreshes the value window and checks the alarms. Changes
 * from the menus and the options dialog go through setters that update the open views and flag the
 * setting; the destructor writes what was flagged, while the axis range is saved at once. The
 * destructor still uses Device, so the device must outlive the channel.
 */
#include "comp/QKDevCompMonitoring.h"

#include "core/QKChannelFormats.h"
#include "core/QKIniFile.h"
#include "interfaces/QKChartIntf.h"
#include "interfaces/QKForm.h"
#include "interfaces/QKOptionsFormIntf.h"
#include "interfaces/QKValueWindowIntf.h"

#include <QFontMetrics>
#include <QGuiApplication>

namespace {
// Device types that choose their current component themselves after connecting.
constexpr quint16 ControllingDeviceTypeA = 11;
constexpr quint16 ControllingDeviceTypeB = 12;
const QString TripCounterClass = QStringLiteral("TQK104");
// The axis range is padded by 2 % of the measuring span on each side.
constexpr double AxisPadding = 0.02;
constexpr int NameLeft = 7, NameRight = 78;
constexpr int ValueLeft = 80, ValueRightGap = 41, UnitRightGap = 39;
constexpr int MarkRight = 5;
} // namespace

TQKDevCompMonitoring::TQKDevCompMonitoring(TQKDeviceContext& Device, const TQKChannelDefaults& Defaults)
    : TQKDevComp(Device, Defaults), DefaultDecimals(ClampDecimals(Defaults.DefaultDecimals)),
      PenWidth(Defaults.PenWidth), CoefCounts(Defaults.CoefCounts),
      RangeCount(quint8(std::clamp(int(Defaults.RangeCount), 1, MaxRanges))), RawCount(Defaults.RawCount)
{
    RawNames[0] = Defaults.RawNames[0].left(255);
    RawNames[1] = Defaults.RawNames[1].left(255);
    // At least one entry is kept, so the first range has a coefficient count even when the type
    // gives none.
    if (CoefCounts.empty())
        CoefCounts.push_back(0);
    Decimals = DefaultDecimals;
    FormatStr = DecimalFormat(Decimals);
    Increment = AxisIncrement(Decimals);

    HasMenuItem = true;
    IsRow = true;
    // The name is replaced before ReadSettings, which copies it into the caption of the menu
    // entry.
    if (ClassName == TripCounterClass)
        CompName = Device.TripCounterName();
    HasData = true;
    // The menu has to exist before ReadSettings, which sets the check mark of one entry and the
    // caption of another.
    CreatePopupMenu();
    ReadSettings();

    // The first channel built with a visible line becomes the current one, so LineVisible must
    // have been read by now. Later channels find the place taken.
    if (!Device.CurrentChannel() && LineVisible && Device.DeviceType() != ControllingDeviceTypeA &&
        Device.DeviceType() != ControllingDeviceTypeB) {
        Device.SetCurrentChannel(this);
        Device.SelectComponent(this);
    }

    Height = RowHeight;
    Width = DefaultRowWidth;
    MarkRect = RowRect(0, 0, MarkRight, Height);
    NameRect = RowRect(NameLeft, 0, NameRight, Height);
    ValueRect = RowRect(ValueLeft, 0, Width - ValueRightGap, Height);
    UnitRect = RowRect(Width - UnitRightGap, 0, Width, Height);
    Pressed = false;
}

TQKDevCompMonitoring::~TQKDevCompMonitoring()
{
    // The device must not keep a pointer to a channel that is going away.
    if (Device.CurrentChannel() == this)
        Device.SetCurrentChannel(nullptr);
    FreeSeries();
    TQKIniFile& Ini = Device.IniFile();
    Ini.BeginUpdate();
    // Whether the window is open is recorded while the pointer is still set; LoadChannelSettings
    // reads this entry to open the window again.
    Ini.WriteBool(SectionName(), QStringLiteral("ValueWindowVisable"), ValueWindow != nullptr);
    if (ValueWindow)
        ValueWindow->SavePosition(Ini, SectionName());
    WriteChangedSettings();
    Ini.EndUpdate();
    if (ValueWindow) {
        // The callback is removed before the release, so that closing the window cannot call back
        // into a channel that is being destroyed.
        ValueWindow->OnClosed = nullptr;
        ValueWindow->Release();
        ValueWindow = nullptr;
    }
}

void TQKDevCompMonitoring::CreatePopupMenu()
{
    // The entries are addressed by their pi indexes, so piOptions must stay the highest of them or
    // the list becomes too short. The handlers capture this and are valid only as long as the
    // channel lives.
    PopupItems.resize(piOptions + 1);
    PopupItems[piShowValueWindow] = {QStringLiteral("Show Valuewindow"), false, true,
                                     [this] { ShowValueWindow(); }};
    PopupItems[piInvertLine] = {QStringLiteral("Invert Line"), false, true, [this] { InvertLineClick(); }};
    PopupItems[piLine] = {QStringLiteral("Hide Line"), false, true, [this] { ToggleLineClick(); }};
    PopupItems[piSeparator] = {QStringLiteral("-"), false, true, {}};
    PopupItems[piOptions] = {QStringLiteral("Options"), false, true, [this] { ShowOptions(); }};
}

void TQKDevCompMonitoring::ReadSettings()
{
    const TQKIniFile& Ini = Device.IniFile();
    const QString S = SectionName();
    LineInverted = Ini.ReadBool(S, QStringLiteral("LineInverted"), false);
    PopupItems[piInvertLine].Checked = LineInverted;
    CompColor = Ini.ReadInteger(S, QStringLiteral("GraphColor"), CompColor);
    PenWidth = Ini.ReadInteger(S, QStringLiteral("PenWidth"), PenWidth);
    Visible = Ini.ReadBool(S, QStringLiteral("Visible"), true);
    RowVisible = Visible;
    FilterNo = Ini.ReadInteger(S, QStringLiteral("FilterNo"), 0);
    // Averaging needs at least two values; a smaller stored range is taken as 2.
    Filter1Range = UsableFilterRange(Ini.ReadInteger(S, QStringLiteral("Filter1Range"), DefaultFilterRange));
    // The buffer is set up here only when averaging is on; otherwise SetFilterNo does it when the
    // filter is chosen.
    if (FilterNo == 1)
        ResizeFilterBuffer(Filter1Range);
    MenuItem = std::make_unique<TQKCompMenuEntry>();
    MenuItem->Caption = CompName + "  [" + CompUnit + "]";
    MenuItem->Checked = Visible;
    MenuItem->OnClick = [this] { ToggleCompVisible(); };
    // A hidden row starts with its line hidden.
    LineVisible = Visible ? Ini.ReadBool(S, QStringLiteral("LineVisable"), true) : false;
    TextColor = LineVisible ? clWindowText : clGrayText;
    PopupMenuPopup();
    AlarmHigh = Ini.ReadFloat(S, QStringLiteral("AlarmHigh"), 0.0);
    DoAlarmHigh = Ini.ReadBool(S, QStringLiteral("DoAlarmHigh"), false);
    AlarmLow = Ini.ReadFloat(S, QStringLiteral("AlarmLow"), 0.0);
    DoAlarmLow = Ini.ReadBool(S, QStringLiteral("DoAlarmLow"), false);
}

// ReadSettings does not cover the decimals: until this has been called, the channel shows the
// type's default. The stored number is clamped, and format and axis increment are derived from it
// together so that they agree.
void TQKDevCompMonitoring::ReadDecimals()
{
    Decimals = ClampDecimals(
        Device.IniFile().ReadInteger(SectionName(), QStringLiteral("AnzStellen"), DefaultDecimals));
    FormatStr = DecimalFormat(Decimals);
    Increment = AxisIncrement(Decimals);
}

// FullScale[0] and RangeMin[0] must be set before this call, because the default axis comes from
// them. A range of 0 to 1000 gives a span of 1000 and a padding of 20, so the axis runs from -20
// to 1020 unless the settings hold other limits.
void TQKDevCompMonitoring::LoadChannelSettings()
{
    const double Span = FullScale[0] - RangeMin[0];
    DefaultYMin = RangeMin[0] - AxisPadding * Span;
    DefaultYMax = FullScale[0] + AxisPadding * Span;
    const TQKIniFile& Ini = Device.IniFile();
    YAxisMax = Ini.ReadFloat(SectionName(), QStringLiteral("YAxisMax"), DefaultYMax);
    YAxisMin = Ini.ReadFloat(SectionName(), QStringLiteral("YAxisMin"), DefaultYMin);
    // The window comes last because its size is taken from the default limits computed above.
    if (Ini.ReadBool(SectionName(), QStringLiteral("ValueWindowVisable"), false))
        ShowValueWindow();
}

// Only settings with their Changed flag set are written. One that was left alone gets no entry
// from here, so a type's default still applies to it at the next start. The flags are not cleared
// afterwards.
void TQKDevCompMonitoring::WriteChangedSettings()
{
    TQKIniFile& Ini = Device.IniFile();
    const QString S = SectionName();
    if (CompColorChanged)
        Ini.WriteInteger(S, QStringLiteral("GraphColor"), CompColor);
    if (DecimalsChanged)
        Ini.WriteInteger(S, QStringLiteral("AnzStellen"), Decimals);
    if (PenWidthChanged)
        Ini.WriteInteger(S, QStringLiteral("PenWidth"), PenWidth);
    if (LineVisibleChanged)
        Ini.WriteBool(S, QStringLiteral("LineVisable"), LineVisible);
    if (LineInvertedChanged)
        Ini.WriteBool(S, QStringLiteral("LineInverted"), LineInverted);
    if (AlarmHighChanged)
        Ini.WriteFloat(S, QStringLiteral("AlarmHigh"), AlarmHigh);
    if (DoAlarmHighChanged)
        Ini.WriteBool(S, QStringLiteral("DoAlarmHigh"), DoAlarmHigh);
    if (AlarmLowChanged)
        Ini.WriteFloat(S, QStringLiteral("AlarmLow"), AlarmLow);
    if (DoAlarmLowChanged)
        Ini.WriteBool(S, QStringLiteral("DoAlarmLow"), DoAlarmLow);
    if (VisibleChanged)
        Ini.WriteBool(S, QStringLiteral("Visible"), Visible);
    if (FilterNoChanged)
        Ini.WriteInteger(S, QStringLiteral("FilterNo"), FilterNo);
    if (Filter1RangeChanged)
        Ini.WriteInteger(S, QStringLiteral("Filter1Range"), Filter1Range);
}

bool TQKDevCompMonitoring::InGraphView() const
{
    return Device.View() == vwTimeGraph || Device.View() == vwPressureGraph;
}

// Samples count from 1. A number outside the stored samples is treated like a gap, so callers can
// pass 0 or a number past the end and get an empty text or no alarm.
bool TQKDevCompMonitoring::IsGapSample(int Sample) const
{
    return Sample < 1 || Sample >= Values.Count() || Values[Sample].Gap;
}

// --- values ---

QString TQKDevCompMonitoring::FormatRaw(int Sample, int Column) const
{
    // Besides the stored count this also checks the device's sample count, so raw numbers of
    // samples the device does not count yet stay empty.
    if (Sample < 1 || Sample > Device.SampleCount() || Sample >= Values.Count() || Values[Sample].Gap)
        return QString();
    const TMessData& D = Values[Sample];
    return QString::number(Column == 0 ? D.Raw1 : D.Raw2);
}

QString TQKDevCompMonitoring::FormatValue(int Sample) const
{
    if (IsGapSample(Sample))
        return QString();
    return FormatFloatDot(FormatStr, Values[Sample].Value);
}

// Finishes one stored sample: a gap gets the value 0 and ends the running average, a measurement
// goes on to AverageMeasurement. RecordEnd() is exclusive, and numbers outside the records are
// ignored.
void TQKDevCompMonitoring::Calibrate(int Sample)
{
    if (Sample < 1 || Sample >= RecordEnd())
        return;
    TMessData& D = Record(Sample);
    if (D.Gap) {
        // A gap has no measurement; the average starts again after it.
        D.Value = 0.0;
        FilterFill = 0;
        // The gap still counts as the last sample seen. After a gap at 7, sample 8 follows on in
        // number, but with the fill at 0 its average is made of itself alone.
        FilterLastSample = Sample;
        return;
    }
    AverageMeasurement(D, Sample);
}

// Resizing discards the collected values, so the average builds up again from one value.
void TQKDevCompMonitoring::ResizeFilterBuffer(int Entries)
{
    FilterBuffer.assign(UsableFilterRange(Entries), 0.0);
    FilterFill = 0;
    FilterLastSample = 0;
}

// Averages the last R values with a ring buffer. With R = 3 and the values 10, 20, 30, 40 the
// results are 10, 15, 20 and 30. It must be called once for each sample in ascending order: asking
// for the same sample twice starts a new run.
double TQKDevCompMonitoring::MovingAverage(int Sample)
{
    const int R = UsableFilterRange(Filter1Range);
    if (int(FilterBuffer.size()) != R)
        ResizeFilterBuffer(R);
    const double V = (Sample >= 1 && Sample < RecordEnd()) ? Record(Sample).Value : 0.0;
    // The run continues only with the next sample; a recalculation from the
    // start or a jump begins a new one.
    if (Sample != FilterLastSample + 1 || Sample == 1)
        FilterFill = 0;
    FilterLastSample = Sample;
    // Once the ring is full, this overwrites the oldest value. The order inside the buffer does
    // not matter for the mean.
    FilterBuffer[FilterFill % R] = V;
    ++FilterFill;
    // While the run is shorter than the range, only the values present are averaged, so the
    // buffer's initial zeros do not pull the result down.
    const int N = std::min(FilterFill, R);
    double Sum = 0.0;
    for (int I = 0; I < N; ++I)
        Sum += FilterBuffer[I];
    return Sum / N;
}

// Keeps the sample numbers in step when measurements are missing: each gap takes up a place of its
// own with zeros and the Gap mark. A count of zero or less adds nothing.
void TQKDevCompMonitoring::AppendGapSamples(int Count)
{
    for (int I = 0; I < Count; ++I) {
        TMessData& D = Values[Values.Add()];
        D.Value = 0.0;
        D.Raw1 = 0;
        D.Raw2 = 0;
        D.Gap = true;
    }
}

// --- per sample ---

void TQKDevCompMonitoring::ShowNewSample()
{
    // During a replay the row is not repainted for each sample, and no alarms are raised.
    if (Device.Replaying())
        return;
    Repaint();
    UpdateValueWindow();
    if (Device.SampleCount() > 1)
        CheckAlarms();
}

void TQKDevCompMonitoring::UpdateValueWindow()
{
    // The window shows the sample at the cursor, which need not be the newest; for a gap the text
    // is empty.
    if (ValueWindow)
        ValueWindow->SetValueText(FormatValue(Device.CursorSample()));
}

// Raises an alarm when a limit is crossed, not while a value stays beyond it. With a high limit of
// 100, the values 98, 101, 103 give one alarm, at 101; after a drop to 99, a value of 100 gives
// another. The low limit works the same way downwards.
void TQKDevCompMonitoring::CheckAlarms()
{
    const int Last = Device.SampleCount();
    if (IsGapSample(Last))
        return;
    // Compare with the last measurement before it: the zeros of a gap are none.
    int Prev = Last - 1;
    while (Prev >= 1 && Values[Prev].Gap)
        --Prev;
    // With no earlier measurement there is no crossing, so a first value already beyond a limit
    // raises no alarm.
    if (Prev < 1)
        return;
    const double P = Values[Prev].Value;
    const double V = Values[Last].Value;
    if (DoAlarmHigh && P < AlarmHigh && V >= AlarmHigh)
        RaiseAlarm(true, V);
    if (DoAlarmLow && P > AlarmLow && V <= AlarmLow)
        RaiseAlarm(false, V);
}

void TQKDevCompMonitoring::RaiseAlarm(bool High, double V)
{
    const QString Text = FormatDateTime(QStringLiteral("hh:nn:ss"), Device.LastSampleTime()) + ": " +
                         (High ? "Hi" : "Low") + " " + CompName + "-Alarm at " +
                         FormatFloatDot(DecimalFormat(Decimals), V) + " " + CompUnit;
    Device.AddAlarm(Text);
}

// --- setters ---

void TQKDevCompMonitoring::RedrawSeries()
{
    // Setting the width again makes the chart redraw the series.
    if (InGraphView() && LineVisible && Series) {
        Series->SetLineWidth(0);
        Series->SetLineWidth(PenWidth);
    }
}

// The filter works on the stored values, so samples already taken are calculated again before the
// line and the row are redrawn. The buffer is emptied first, so that nothing from an earlier run
// enters the new averages.
void TQKDevCompMonitoring::SetFilterNo(int N)
{
    if (N == FilterNo)
        return;
    FilterNoChanged = true;
    FilterNo = N;
    if (N == 1)
        ResizeFilterBuffer(Filter1Range);
    Device.RecalculateAllSamples();
    RedrawSeries();
    Repaint();
}

void TQKDevCompMonitoring::SetFilterRange(int N)
{
    if (N == Filter1Range)
        return;
    Filter1RangeChanged = true;
    // The number is stored as given; the buffer and MovingAverage pass it through
    // UsableFilterRange before they use it.
    Filter1Range = N;
    if (FilterNo == 1)
        ResizeFilterBuffer(N);
    Device.RecalculateAllSamples();
    RedrawSeries();
}

// Gives the widest text the value window should have to hold, taken from the two ends of the
// default axis. For an axis from -20 to 1020 that is the text of 1020.
QString TQKDevCompMonitoring::ValueSizingText() const
{
    const QString Max = FormatFloatDot(FormatStr, DefaultYMax);
    const QString Min = FormatFloatDot(FormatStr, DefaultYMin);
    // Font metrics need a running GUI application; without one the number of characters is
    // compared instead.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        const QFontMetrics M(ValueRowFont());
        return M.horizontalAdvance(Max) >= M.horizontalAdvance(Min) ? Max : Min;
    }
    return Max.size() >= Min.size() ? Max : Min;
}

void TQKDevCompMonitoring::SetDecimals(int N)
{
    // Clamping comes before the comparison, so a number out of range that ends up at the current
    // setting changes nothing and sets no flag.
    N = ClampDecimals(N);
    if (N == Decimals)
        return;
    DecimalsChanged = true;
    Decimals = N;
    FormatStr = DecimalFormat(N);
    Increment = AxisIncrement(N);
    if (InGraphView() && Axis) {
        Axis->SetFormat(FormatStr);
        Axis->SetIncrement(Increment);
    }
    Repaint();
    if (ValueWindow && Visible)
        ValueWindow->SetSizingText(ValueSizingText());
}

// Passes the new colour to each place that shows it at the moment. The diagram window's strip
// follows only if this is the current channel, and OptionsForm is set only while ShowOptions runs
// its dialog.
void TQKDevCompMonitoring::SetGraphColor(TColor Color)
{
    if (Color == CompColor)
        return;
    CompColor = Color;
    CompColorChanged = true;
    if (InGraphView() && Series)
        Series->SetColor(Color);
    if (Device.CurrentChannel() == this && Device.DiagramWindow())
        Device.DiagramWindow()->SetColorStrip(Color);
    if (ValueWindow)
        ValueWindow->SetColorStrip(Color);
    if (OptionsForm)
        OptionsForm->SetColorStrip(Color);
    Repaint();
}

void TQKDevCompMonitoring::SetPenWidth(int W)
{
    if (W == PenWidth)
        return;
    PenWidth = W;
    if (InGraphView() && Series)
        Series->SetLineWidth(W);
    PenWidthChanged = true;
}

// A call without a change returns early, so the flag marks real changes only. The constructor sets
// the field directly while reading, which keeps a setting just read from being written back.
void TQKDevCompMonitoring::SetLineVisible(bool V)
{
    if (V == LineVisible)
        return;
    LineVisible = V;
    if (InGraphView() && Series)
        Series->SetActive(V);
    TextColor = V ? clWindowText : clGrayText;
    if (ValueWindow)
        ValueWindow->SetTextColor(TextColor);
    LineVisibleChanged = true;
    Repaint();
}

void TQKDevCompMonitoring::SetLineInverted(bool I)
{
    if (I == LineInverted)
        return;
    LineInverted = I;
    if (InGraphView() && Axis)
        Axis->SetInverted(I);
    PopupItems[piInvertLine].Checked = I;
    LineInvertedChanged = true;
}

void TQKDevCompMonitoring::SaveAxisRange(double Min, double Max)
{
    // Written this way the test turns away equal limits and NaN as well as reversed ones, and the
    // old range stays in force.
    if (!(Max > Min))
        return;
    TQKIniFile& Ini = Device.IniFile();
    Ini.BeginUpdate();
    Ini.WriteFloat(SectionName(), QStringLiteral("YAxisMax"), Max);
    Ini.WriteFloat(SectionName(), QStringLiteral("YAxisMin"), Min);
    Ini.EndUpdate();
    YAxisMin = Min;
    YAxisMax = Max;
    ApplyAxisRange();
}

void TQKDevCompMonitoring::ApplyAxisRange()
{
    if (!InGraphView())
        return;
    // A zoom is undone first, so that the new limits are not set on a zoomed axis.
    if (TQKChartIntf* Chart = Device.Chart())
        Chart->UndoZoom();
    if (Axis)
        Axis->SetMinMax(YAxisMin, YAxisMax);
}

// The alarm setters do not compare with the old value: each call sets the flag, and the new limit
// counts from the next CheckAlarms.
void TQKDevCompMonitoring::SetAlarmHigh(double V)
{
    AlarmHigh = V;
    AlarmHighChanged = true;
}

void TQKDevCompMonitoring::SetAlarmLow(double V)
{
    AlarmLow = V;
    AlarmLowChanged = true;
}

void TQKDevCompMonitoring::SetDoAlarmHigh(bool V)
{
    DoAlarmHigh = V;
    DoAlarmHighChanged = true;
}

void TQKDevCompMonitoring::SetDoAlarmLow(bool V)
{
    DoAlarmLow = V;
    DoAlarmLowChanged = true;
}

void TQKDevCompMonitoring::SetValueWindowVisible(bool V)
{
    if (V) {
        ShowValueWindow();
    } else if (ValueWindow) {
        TQKValueWindowIntf* W = ValueWindow;
        // Pointer and callback are cleared before the release, so closing the window from here
        // does not also run ValueWindowClosed.
        ValueWindow = nullptr;
        W->OnClosed = nullptr;
        W->Release();
    }
}

// --- rows and menus ---

void TQKDevCompMonitoring::ToggleCompVisible()
{
    if (Device.Busy())
        return;
    SetCompVisible(!Visible);
}

// Shows or hides the row and closes up the rows around it. The device's next row top serves as a
// running position: each placed row takes it and moves it on by its height plus the distance. With
// rows 22 high and a distance of 2, hiding the row at 24 moves the one at 48 up to 24.
void TQKDevCompMonitoring::SetCompVisible(bool V)
{
    if (V == Visible)
        return;
    const QList<TQKDevComp*> All = Device.Components();
    if (V) {
        Device.SetNextRowTop(Device.CompTop());
        for (TQKDevComp* C : All) {
            // This row's Visible is still false here, so it has to be let in by name to get its
            // place among the others.
            if ((C->IsRow && C->Visible) || C == this) {
                C->Top = Device.NextRowTop();
                Device.SetNextRowTop(C->Top + C->Height + Device.CompDistance());
                C->Repaint();
            }
        }
        Visible = true;
        SetLineVisible(true);
        SelectChannel();
    } else {
        // Rows above keep their places; only visible rows with a higher index move up, starting at
        // the place this row gives free.
        Device.SetNextRowTop(Top);
        for (TQKDevComp* C : All) {
            if (C->CompIndex > CompIndex && C->IsRow && C->Visible) {
                C->Top = Device.NextRowTop();
                Device.SetNextRowTop(C->Top + C->Height + Device.CompDistance());
                C->Repaint();
            }
        }
        Visible = false;
        SetLineVisible(false);
        // A new current channel is chosen only after the row and its line are marked hidden, so
        // that the device's choice meets this channel in its new state.
        if (Device.CurrentChannel() == this) {
            if (Device.View() == vwPressureGraph)
                Device.SelectPressureGraphChannel();
            else
                Device.SelectTimeGraphChannel();
        }
    }
    if (MenuItem)
        MenuItem->Checked = Visible;
    RowVisible = Visible;
    if (ValueWindow)
        ValueWindow->SetVisible(Visible);
    VisibleChanged = true;
    Repaint();
}

void TQKDevCompMonitoring::InvertLineClick()
{
    SetLineInverted(!LineInverted);
    PopupItems[piInvertLine].Checked = LineInverted;
}

void TQKDevCompMonitoring::ToggleLineClick()
{
    SetLineVisible(!LineVisible);
}

// The caption names what a click will do, the opposite of the present state. SetLineVisible does
// not update it, so this has to run before the menu is shown.
void TQKDevCompMonitoring::PopupMenuPopup()
{
    PopupItems[piLine].Caption = LineVisible ? QStringLiteral("Hide Line") : QStringLiteral("Show Line");
}

void TQKDevCompMonitoring::ShowValueWindow()
{
    if (ValueWindow) {
        ValueWindow->SetFocus();
        return;
    }
    TQKValueWindowIntf* W = Device.CreateValueWindow();
    if (!W)
        return;
    // The member is set before the window is filled, because UpdateValueWindow writes through it.
    ValueWindow = W;
    W->OnClosed = [this] { ValueWindowClosed(); };
    W->SetSizingText(ValueSizingText());
    W->SetCaption(" " + CompName + " / " + CompUnit);
    W->SetColorStrip(CompColor);
    W->SetTextColor(TextColor);
    UpdateValueWindow();
    // The stored position is applied before the window is shown. For a hidden row the window is
    // created but stays hidden until SetCompVisible shows it.
    W->ReadPosition(Device.IniFile(), SectionName());
    W->SetVisible(Visible);
}

// Saves the position while the window still exists and then gives the window up. The member is
// emptied first, so a second call returns at once.
void TQKDevCompMonitoring::ValueWindowClosed()
{
    if (!ValueWindow)
        return;
    TQKValueWindowIntf* W = ValueWindow;
    ValueWindow = nullptr;
    W->SavePosition(Device.IniFile(), SectionName());
    W->OnClosed = nullptr;
    W->Release();
}

// The dialog gets a copy of the present values and reports changes through the callbacks, which
// apply them to the channel immediately, while the dialog is still open.
void TQKDevCompMonitoring::ShowOptions()
{
    TQKOptionsValues O;
    O.CompUnit = CompUnit;
    O.DefaultDecimals = DefaultDecimals;
    O.Decimals = Decimals;
    O.DefaultYMax = DefaultYMax;
    O.DefaultYMin = DefaultYMin;
    O.YAxisMax = YAxisMax;
    O.YAxisMin = YAxisMin;
    O.Filter1Range = Filter1Range;
    O.FilterNo = FilterNo;
    O.DoAlarmLow = DoAlarmLow;
    O.DoAlarmHigh = DoAlarmHigh;
    O.AlarmLow = AlarmLow;
    O.AlarmHigh = AlarmHigh;
    O.LineInverted = LineInverted;
    O.LineVisible = LineVisible;
    O.ValueWindowExists = ValueWindow != nullptr;
    O.PenWidth = PenWidth;
    O.CompColor = CompColor;

    // Bound through the virtual operations, so a type's override is called.
    TQKOptionsCallbacks C;
    C.Color = [this](TColor V) { SetGraphColor(V); };
    C.PenWidth = [this](int V) { SetPenWidth(V); };
    C.LineVisible = [this](bool V) { SetLineVisible(V); };
    C.LineInverted = [this](bool V) { SetLineInverted(V); };
    C.ValueWindow = [this](bool V) { SetValueWindowVisible(V); };
    C.AlarmHigh = [this](double V) { SetAlarmHigh(V); };
    C.AlarmLow = [this](double V) { SetAlarmLow(V); };
    C.DoAlarmHigh = [this](bool V) { SetDoAlarmHigh(V); };
    C.DoAlarmLow = [this](bool V) { SetDoAlarmLow(V); };
    C.AxisRange = [this](double Min, double Max) { SaveAxisRange(Min, Max); };
    C.Decimals = [this](int V) { SetDecimals(V); };
    C.FilterNo = [this](int V) { SetFilterNo(V); };
    C.FilterRange = [this](int V) { SetFilterRange(V); };

    std::unique_ptr<TQKOptionsFormIntf> Form(Device.CreateOptionsForm(O, C));
    if (!Form)
        return;
    // Set only while the dialog runs, so that SetGraphColor can update its colour strip. It has to
    // be cleared again before Form deletes the dialog on return.
    OptionsForm = Form.get();
    Form->SetCaption(" Options for " + CompName);
    Form->Exec();
    OptionsForm = nullptr;
}
