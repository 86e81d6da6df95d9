/*
 * Runs the common cycle of channels that turn one raw item into a value. DecodeData fetches the
 * item through ReadRawItem, and Calibrate converts it through Value, so a type supplies little
 * more than its formula. 138 also widens the item to 32 bits and has the dialog ask for the
 * averaging time after a change.
 */
#include "channels/QKPolynomialChannels.h"

#include "comp/QKCommandCodes.h"
#include "controlling/QKComponentForm.h"
#include "formulas/QKTemperatureFormulas.h"

namespace {
const QString VelocityRawFormat = QStringLiteral("0.000000");
} // namespace

TQKPolynomialChannel::TQKPolynomialChannel(TQKDeviceContext& Device, quint16 Type, bool DecimalsFollowRange)
    : TQKChannelType(Device, Type)
{
    if (!DecimalsFollowRange)
        ReadDecimals();
    Device.AddRecordSize(Info.RecordSizeAdded);
    if (QueryInformation() && DecimalsFollowRange) {
        // The default depends on the full scale, so the decimals of such a type can be read only
        // after the information reply.
        DefaultDecimals = ConductivityDefaultDecimals(FullScale[0]);
        ReadDecimals();
    }
    // The coefficients are read whether or not the information came.
    ReadAllCoefficients();
    LoadChannelSettings();
}

void TQKPolynomialChannel::DecodeData(const QByteArray& Data)
{
    int N;
    AppendSample(N).Raw1 = ReadRawItem(Data);
    // A replayed file shows nothing per sample; the device calibrates later.
    if (Device.CalibrationDeferred())
        return;
    Calibrate(N);
    FinishSample();
}

void TQKPolynomialChannel::Calibrate(int Sample)
{
    TMessData* D = MeasuredRecord(Sample);
    // A sample without a measured record goes to the base; a measured one gets its value here and
    // is then averaged, in that order.
    if (!D)
        return TQKDevCompMonitoring::Calibrate(Sample);
    D->Value = Stored(Value(D->Raw1));
    AverageMeasurement(*D, Sample);
}

void TQKPolynomialChannel::RefreshControllingForm()
{
    SetFormLabel(QStringLiteral("laRaw1"), FormatRaw(Device.CursorSample(), 0));
}

double TQK110::Value(quint32 Raw) const
{
    // The cast loses nothing, since ReadRawItem delivers a 16-bit word for this type.
    return TemperatureValue(quint16(Raw), Coefs(), DefaultYMin, DefaultYMax);
}

double TQK111::Value(quint32 Raw) const
{
    return ConductivityValue(quint16(Raw), Coefs(), DefaultYMin, DefaultYMax);
}

double TQK137::Value(quint32 Raw) const
{
    return RedoxValue(quint16(Raw), Coefs());
}

double TQK138::Value(quint32 Raw) const
{
    // A NaN bit pattern from the instrument gives 0.
    return VelocityValue(Raw, Coefs());
}

void TQK138::DecodeData(const QByteArray& Data)
{
    // Follows the instrument's bit on every frame; the open dialog re-reads
    // the period while it is set.
    AveragingChanged = (GetByte(Data, DataStatusPos) & msMemoryChanged) ? 1 : 0;
    // Called after the flag is set, so that a dialog refresh for this frame can already see it.
    TQKPolynomialChannel::DecodeData(Data);
}

void TQK138::RefreshControllingForm()
{
    TQKPolynomialChannel::RefreshControllingForm();
    if (!AveragingChanged)
        return;
    // Cleared even without an open dialog; the next frame sets it again while the instrument's bit
    // stays on.
    AveragingChanged = 0;
    if (TQKComponentForm* F = Form())
        F->GetMesszyklus();
}

QString TQK138::FormatRaw(int Sample, int Column) const
{
    // Samples count from 1. Index 0, an index past either count and a gap all give an empty text.
    if (Sample <= 0 || Sample > Device.SampleCount() || Sample >= Values.Count() || Values[Sample].Gap)
        return QString();
    const TMessData& D = Values[Sample];
    // The bits are reinterpreted, not converted: 0x3F800000 shows as 1.000000.
    return FormatFloatDot(VelocityRawFormat, VelocityRawAsSingle(Column == 0 ? D.Raw1 : D.Raw2));
}
