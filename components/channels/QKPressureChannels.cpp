/*
 * Converts the two raw words of a frame into a pressure and keeps the graph views in step with the
 * channel's settings. On the measuring path a sample is appended, calibrated, shown and then sent
 * to the pressure output. On the display path colour, inversion and axis limits go to whichever
 * view is open: the time graph through Series and Axis, the pressure graph through its left axis.
 */
#include "channels/QKPressureChannels.h"

#include "comp/QKComponentDevice.h"
#include "formulas/QKPressureFormulas.h"
#include "interfaces/QKChartIntf.h"
#include "interfaces/QKForm.h"
#include "interfaces/QKOptionsFormIntf.h"
#include "interfaces/QKPressureGraphIntf.h"
#include "interfaces/QKPressureOutIntf.h"
#include "interfaces/QKValueWindowIntf.h"

#include <cmath>

TQKPressureChannel::TQKPressureChannel(TQKDeviceContext& Device, quint16 Type) : TQKChannelType(Device, Type)
{
    Device.AddRecordSize(Info.RecordSizeAdded);
    // Without the information reply nothing else is read: no positions, no
    // coefficients, no axis settings.
    if (!QueryInformation())
        return;
    RangeMin[0] = 0.0;
    // The default follows the full scale, so it has to wait for the information reply and come
    // before the decimals are read.
    DefaultDecimals = PressureDefaultDecimals(FullScale[0]);
    ReadDecimals();
    ReadAllCoefficients();
    LoadChannelSettings();
}

TQK106::TQK106(TQKDeviceContext& Device) : TQKPressureChannel(Device, 106)
{
    // The injection sampler's pressure dialog is of no use on a replayed file.
    if (Device.DeviceType() == InjectionSamplerDeviceType && Device.Replaying())
        Enabled = false;
}

void TQKPressureChannel::DecodeData(const QByteArray& Data)
{
    int N;
    TMessData& D = AppendSample(N);
    D.Raw1 = GetWordBE(Data, RawPos1);
    D.Raw2 = GetWordBE(Data, RawPos2);
    // A replayed file shows and sends nothing per sample; the device calibrates later.
    if (Device.CalibrationDeferred())
        return;
    Calibrate(N);
    FinishSample();
    // Comes after Calibrate, because the text sent is formatted from this sample's value.
    SendToPressureOut(N);
}

void TQKPressureChannel::SendToPressureOut(int Sample)
{
    // The output carries the newest pressure, not the one under the cursor;
    // a replayed file sends nothing.
    if (Device.Replaying())
        return;
    TQKComponentDevice* X = Extras();
    // Either the extras or the output may be absent; nothing is sent then.
    if (TQKPressureOutIntf* Out = X ? X->PressureOut() : nullptr)
        Out->SendData(FormatValue(Sample));
}

void TQKPressureChannel::Calibrate(int Sample)
{
    TMessData* D = MeasuredRecord(Sample);
    if (!D)
        return TQKDevCompMonitoring::Calibrate(Sample);
    D->Value =
        Stored(PressureValue(quint16(D->Raw1), quint16(D->Raw2), Coefs(), PressureHasZeroOffset(CompType)));
    // Averaging takes the record only after its new value is in place.
    AverageMeasurement(*D, Sample);
}

void TQKPressureChannel::RefreshControllingForm()
{
    SetFormLabel(QStringLiteral("laRaw1"), FormatRaw(Device.CursorSample(), 0));
    SetFormLabel(QStringLiteral("laRaw2"), FormatRaw(Device.CursorSample(), 1));
}

// --- graph: in the pressure graph the pressure is the left axis ---

void TQKPressureChannel::SelectChannel()
{
    // In controlling mode a selection opens the dialog and leaves the graph's axes alone.
    if (Device.ControllingMode()) {
        OpenControllingForm();
        Device.SetCurrentChannel(this);
        return;
    }
    if (Device.View() != vwTimeGraph || !Series || !Series->Active())
        return;
    TQKDevCompMonitoring* Current = Device.CurrentChannel();
    // Covers both a channel that is already current and one that shares this axis; going on would
    // hide and show the same axis.
    if (Current && Current->Axis == Axis)
        return;
    // The former axis is hidden before this channel's is shown, so that the two do not stand side
    // by side.
    if (Current && Current->Axis)
        Current->Axis->SetVisible(false);
    Device.SetCurrentChannel(this);
    Device.SelectComponent(this);
    if (TQKForm* Diagram = Device.DiagramWindow())
        Diagram->SetColorStrip(CompColor);
    if (Axis)
        Axis->SetVisible(true);
}

void TQKPressureChannel::SetGraphColor(TColor Color)
{
    // Returning here also keeps CompColorChanged from being set by a colour that is not new.
    if (Color == CompColor)
        return;
    CompColor = Color;
    CompColorChanged = true;
    if (Device.View() == vwTimeGraph) {
        if (Series)
            Series->SetColor(Color);
        // The strip carries the current channel's colour, so a change to another channel must not
        // touch it.
        if (Device.CurrentChannel() == this && Device.DiagramWindow())
            Device.DiagramWindow()->SetColorStrip(Color);
    } else if (Device.View() == vwPressureGraph) {
        TQKComponentDevice* X = Extras();
        if (TQKPressureGraphIntf* G = X ? X->PressureGraph() : nullptr)
            G->SetLeftColorStrip(Color);
    }
    if (ValueWindow)
        ValueWindow->SetColorStrip(Color);
    if (OptionsForm)
        OptionsForm->SetColorStrip(Color);
    Repaint();
}

bool TQKPressureChannel::InGraphView() const
{
    // The pressure graph does not count here; SetLineInverted relies on that to handle it in a
    // branch of its own.
    return Device.View() == vwTimeGraph;
}

void TQKPressureChannel::SetLineInverted(bool I)
{
    if (I == LineInverted)
        return;
    LineInverted = I;
    if (InGraphView() && Axis) {
        // The time graph takes the flag as it is, while the pressure graph below takes its
        // opposite: I = false leaves this axis normal but inverts the left axis there.
        Axis->SetInverted(I);
    } else if (Device.View() == vwPressureGraph) {
        // Pressure grows downward unless inverted.
        TQKComponentDevice* X = Extras();
        if (TQKPressureGraphIntf* G = X ? X->PressureGraph() : nullptr)
            G->SetLeftAxisInverted(!I);
    }
    // The menu may be shorter than this index, so its size is checked before the item is touched.
    if (int(PopupItems.size()) > InvertLineItem)
        PopupItems[InvertLineItem].Checked = I;
    LineInvertedChanged = true;
}

void TQKPressureChannel::ApplyAxisRange()
{
    TQKComponentDevice* X = Extras();
    if (Device.View() == vwTimeGraph) {
        // The zoom is undone before the new limits are set.
        if (TQKChartIntf* Chart = Device.Chart())
            Chart->UndoZoom();
        if (Axis)
            Axis->SetMinMax(YAxisMin, YAxisMax);
    } else if (Device.View() == vwPressureGraph) {
        if (TQKChartIntf* Chart = Device.Chart())
            Chart->UndoZoom();
        if (TQKPressureGraphIntf* G = X ? X->PressureGraph() : nullptr) {
            // Shifts the scale so that YAxisMin lies at 0. Limits of -2 and 50 give an Offset of 2
            // and, at 100 steps per dbar, floor(52 * 100 + 0.5) = 5200 steps.
            const double Offset = -YAxisMin;
            G->SetVerticalOffset(Offset);
            // The range in hundredths, halves upward.
            const double Steps = std::floor((YAxisMax + Offset) * ScrollStepsPerDbar + 0.5);
            // Checked before the cast, because converting NaN or a number beyond the int range is
            // undefined in C++. 2e9 lies just below the 32-bit limit of 2147483647; anything
            // outside scrolls to 0.
            G->SetVerticalScroll(std::isfinite(Steps) && Steps >= 0 && Steps < 2e9 ? int(Steps) : 0);
            G->SetLeftAxisRange(YAxisMin, YAxisMax);
        }
    }
    // Updated in every view, also when neither graph is open.
    if (X)
        X->UpdateInfoPanel();
}
