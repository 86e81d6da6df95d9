/*
 * Turns the raw words of the altimeter and the inclinometer into values and display texts.
 * Decoding stores raw words per sample, and Calibrate then computes the value from the raw word
 * and the coefficients, so it can run again on stored samples. Pitch and roll share one source:
 * 151 owns both raw words and the coefficients, and 32792 reads them through its link. Zero points
 * that 151 reads again after a status change therefore reach the roll channel too, at its next
 * calibration.
 */
#include "channels/QKAttitudeChannels.h"

#include "comp/QKCommandCodes.h"
#include "core/QKFunctions.h"
#include "formulas/QKAttitudeFormulas.h"

TQK147::TQK147(TQKDeviceContext& Device) : TQKSensorChannel(Device, 147)
{
    ConstructAsSensor();
}

void TQK147::Calibrate(int Sample)
{
    // Samples that are no measurement keep their stored value, but the base class step below still
    // runs for them, after any new value is in place.
    if (IsMeasurement(Sample))
        StoreValue(Sample, AltimeterValue(Raw1Of(Sample), Coefs()));
    TQKDevCompMonitoring::Calibrate(Sample);
}

QString FormatAngleValue(const TQKDevCompMonitoring& Channel, int Sample)
{
    // Samples count from 1, so with Count() = 5 the valid ones are 1 to 4. Index 0, an index past
    // the end and a gap all give an empty text.
    if (Sample < 1 || Sample >= Channel.Values.Count() || Channel.Values[Sample].Gap)
        return QString();
    const double V = Channel.Values[Sample].Value;
    if (IsAngleOutOfRange(V))
        return QString::fromLatin1(kAngleOutOfRangeText);
    return FormatFloatDot(Channel.FormatStr, V);
}

TQK151::TQK151(TQKDeviceContext& Device) : TQKSensorChannel(Device, 151)
{
    // Without an answer to the information query, range, decimals and coefficients are not read,
    // yet the stored channel settings are still loaded. The fixed angle range is set after the
    // query so that it stands over whatever the query left there.
    if (QueryInformation()) {
        RangeMin[0] = kAngleRangeMin;
        FullScale[0] = kAngleFullScale;
        ReadDecimals();
        for (int I = 0; I < TotalCoefficients(); ++I)
            QueryCoefficient(I);
    }
    LoadChannelSettings();
}

void TQK151::Calibrate(int Sample)
{
    if (IsMeasurement(Sample))
        StoreValue(Sample, PitchValue(Raw1Of(Sample), Coefs()));
    TQKDevCompMonitoring::Calibrate(Sample);
}

void TQK151::HandleStatus(const QByteArray& Data)
{
    // A replayed file answers from its stored records, which hold no fresh
    // zero points: asking would overwrite them and mark the file changed.
    if (Device.Replaying() || !(GetByte(Data, DataStatusPos) & msConfigChanged))
        return;
    // Both reads are done before the test; joined in one condition with ||, a changed pitch zero
    // would skip reading the roll zero.
    const bool PitchChanged = ReReadZero(PitchZeroCoef);
    const bool RollChanged = ReReadZero(RollZeroCoef);
    if (!PitchChanged && !RollChanged)
        return;
    // Sent once even when both zeros changed, and only after both are stored, so listeners find
    // the complete new set.
    NotifyConfigurationChanged();
    if (Device.ControllingMode() && Selected)
        RefreshControllingForm();
}

// Stores the new value only after the whole reply has been checked. A failed command, a short
// reply or one for another coefficient leaves the old value in force and counts as unchanged.
bool TQK151::ReReadZero(int Index)
{
    if (Device.SendCommand(CommandPayload(cmdGetCoefficient, QByteArray(1, char(Index)))) != 1)
        return false;
    const QByteArray R = Device.LastReply();
    if (R.size() < CoefReplySize || GetByte(R, CoefIndexPos) != Index)
        return false;
    const float V = GetSingleBE(R, CoefValuePos);
    // Compared as stored bytes, so that a NaN coefficient is not "changed" each time.
    if (SingleToBE(V) == SingleToBE(Coefficients[Index]))
        return false;
    Coefficients[Index] = V;
    return true;
}

TQK32792::TQK32792(TQKDeviceContext& Device) : TQKLinkedChannel(Device, 32792)
{
    ReadDecimals();
    LoadChannelSettings();
}

void TQK32792::DecodeData(const QByteArray& /*Data*/)
{
    // The record is appended before the link is looked at, so this channel gets one for each
    // sample even without a pitch channel.
    const int N = AppendSample();
    const TQKDevCompMonitoring* Pitch = LinkedChannel(TCompLink::Source);
    // The pitch channel must have decoded the same sample already; otherwise N lies past its
    // records and the raw word is not copied.
    if (Pitch && N < Pitch->Values.Count())
        Values[N].Raw1 = Pitch->Values[N].Raw2;
    FinishSample(N);
}

void TQK32792::Calibrate(int Sample)
{
    if (IsMeasurement(Sample)) {
        const TQKDevCompMonitoring* Pitch = LinkedChannel(TCompLink::Source);
        // Fetched on each call instead of being kept, so a changed roll zero is used at once.
        // Without a link the formula gets an empty set.
        const TCoefficients C =
            Pitch ? TCoefficients(Pitch->Coefficients.data(), Pitch->Coefficients.size()) : TCoefficients();
        // The cast keeps the low 16 bits, the width of the word sent by the instrument.
        StoreValue(Sample, RollValue(quint16(Record(Sample).Raw1), C));
    }
    TQKDevCompMonitoring::Calibrate(Sample);
}

std::vector<QString> TQK151::RawLabelTexts() const
{
    const int Cursor = Device.CursorSample();
    return {FormatRaw(Cursor, 0), FormatRaw(Cursor, 1)};
}

std::vector<QString> TQK32792::RawLabelTexts() const
{
    const TQKDevCompMonitoring* Pitch = LinkedChannel(TCompLink::Source);
    // Two empty texts keep the number of labels the same as with a link.
    if (!Pitch)
        return {QString(), QString()};
    const int Cursor = Device.CursorSample();
    return {Pitch->FormatRaw(Cursor, 0), Pitch->FormatRaw(Cursor, 1)};
}
