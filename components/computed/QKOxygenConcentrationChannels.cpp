/*
 * Computes oxygen concentrations sample by sample from linked channels. DecodeData only appends a
 * sample; Calibrate then fills it through the virtual Compute, which reads the inputs at the same
 * sample index and passes them to the formula functions. InitFromInputs runs matching formulas
 * over the ends of the inputs' ranges to get a default axis. The second channel of a pair converts
 * the first one's value and range, so the first has to be calculated and initialised before it.
 */
#include "computed/QKOxygenConcentrationChannels.h"

#include "channels/QKOxygenSensors.h"
#include "computed/QKOxygenConcentration.h"
#include "formulas/QKOxygenSensorFormulas.h"

#include "core/QKFunctions.h"

namespace {
const QString SignalFormat = QStringLiteral("0.0000");
const QString TemperatureFormat = QStringLiteral("0.00");
} // namespace

TQKOxygenComputedChannel::TQKOxygenComputedChannel(TQKDeviceContext& Device, quint16 Type)
    : TQKLinkedChannel(Device, Type)
{
    SetFixedDecimals(kOxygenConcentrationDecimals);
}

void TQKOxygenComputedChannel::DecodeData(const QByteArray& /*Data*/)
{
    // The channel has no bytes of its own in the record; its value comes from the inputs in
    // Calibrate.
    FinishSample(AppendSample());
}

void TQKOxygenComputedChannel::Calibrate(int Sample)
{
    // Samples that are no measurement skip Compute and go straight to the base class, which runs
    // after the value is stored.
    if (IsMeasurement(Sample))
        StoreValue(Sample, Compute(Sample));
    TQKDevCompMonitoring::Calibrate(Sample);
}

void TQKOxygenComputedChannel::InitFromInputs()
{
    // Both ends are set before the settings are loaded, because they are only defaults that the
    // settings' axis limits may replace.
    FullScale[0] = RoundedRangeEnd(RangeEnd(true));
    RangeMin[0] = RoundedRangeEnd(RangeEnd(false));
    LoadChannelSettings();
}

TChannelInput TQKOxygenComputedChannel::LinkedRangeEnd(TCompLink Link, bool Full) const
{
    const TQKDevCompMonitoring* C = LinkedChannel(Link);
    // Empty rather than 0: a 0 would pass as a real temperature or salinity, while an empty input
    // makes the formula give 0.
    if (!C)
        return std::nullopt;
    return Full ? C->FullScale[0] : C->RangeMin[0];
}

// --- 32773, 32777 ---

double TQKWeissOxygenChannel::Compute(int Sample)
{
    return OxygenMlPerLValue(LinkedValue(TCompLink::Source, Sample),
                             LinkedValue(TCompLink::Temperature, Sample),
                             LinkedValue(TCompLink::Salinity, Sample));
}

double TQKWeissOxygenChannel::RangeEnd(bool Full)
{
    // The highest concentration lies at the saturation's top with the lowest
    // salinity; the range ends pair the inputs' ends as the instrument did.
    return OxygenMlPerLValue(LinkedRangeEnd(TCompLink::Source, Full),
                             LinkedRangeEnd(TCompLink::Temperature, Full),
                             LinkedRangeEnd(TCompLink::Salinity, !Full));
}

// --- 32775 ---

double TQK32775::Compute(int Sample)
{
    const TQKDevCompMonitoring* Source = LinkedChannel(TCompLink::Source);
    std::optional<std::uint16_t> Raw;
    TCoefficients C;
    // Raw word and coefficients are filled together or not at all; without a source or a record
    // for the sample Raw stays empty and the result is 0.
    if (const TMessData* D = Source ? Source->RecordBelowEnd(Sample) : nullptr) {
        // Only the low 16 bits reach the formula: a Raw1 of 70000 would arrive as 4464.
        Raw = std::uint16_t(D->Raw1);
        C = TCoefficients(Source->Coefficients.data(), Source->Coefficients.size());
    }
    return OxyAmtMgPerLValue(Raw, C, LinkedValue(TCompLink::Temperature, Sample),
                             LinkedValue(TCompLink::Salinity, Sample));
}

double TQK32775::RangeEnd(bool Full)
{
    // A range has no raw word, so the ends start from the source's saturation range instead of
    // computing the saturation again.
    return OxygenMgPerLFromSaturation(LinkedRangeEnd(TCompLink::Source, Full),
                                      LinkedRangeEnd(TCompLink::Temperature, Full),
                                      LinkedRangeEnd(TCompLink::Salinity, !Full));
}

// --- 32789, 32793 ---

double TQKSensorTemperatureOxygenChannel::Compute(int Sample)
{
    const TQKDevCompMonitoring* Sensor = LinkedChannel(TCompLink::Source);
    TChannelInput T;
    // Without a record T stays empty, the result is 0 and LastTemperature keeps the value of an
    // earlier calculation.
    if (const TMessData* D = Sensor ? Sensor->RecordBelowEnd(Sample) : nullptr) {
        T = SensorTemperature(quint16(D->Raw2),
                              TCoefficients(Sensor->Coefficients.data(), Sensor->Coefficients.size()));
        // Only the copy for the dialog is forced to a finite number; the formula below gets T
        // unchanged.
        LastTemperature = ZeroUnlessFinite(*T);
    }
    return OxygenMlPerLValue(LinkedValue(TCompLink::Source, Sample), T,
                             LinkedValue(TCompLink::Salinity, Sample));
}

double TQKSensorTemperatureOxygenChannel::RangeEnd(bool Full)
{
    // The default axis assumes the temperature range of the instrument's
    // sensors; only a default before the settings' axis limits.
    const double T = Full ? kOxygenRangeTemperatureFullScale : kOxygenRangeTemperatureMin;
    return OxygenMlPerLValue(LinkedRangeEnd(TCompLink::Source, Full), T,
                             LinkedRangeEnd(TCompLink::Salinity, !Full));
}

double TQK32789::SensorTemperature(quint16 TempRaw, TCoefficients C) const
{
    // The two sensor types differ only in the formula that turns the temperature word into °C.
    return Oxygen144Temperature(TempRaw, C);
}

double TQK32793::SensorTemperature(quint16 TempRaw, TCoefficients C) const
{
    return Oxygen154Temperature(TempRaw, C);
}

// --- 32796 ---

double TQK32796::Compute(int Sample)
{
    // The temperature and air pressure come from members of TQK164, so a source of another type is
    // treated like a missing one.
    const auto* Sensor = dynamic_cast<const TQK164*>(GetLink(TCompLink::Source));
    if (!Sensor)
        return 0.0;
    // The sensor's temperature of this sample, as its own calculation of it
    // gives it (not its newest one, which may be of a later sample).
    const double T = Sensor->SensorTemperatureOf(Sample);
    // Kelvin is kept for the dialog only, 20 °C as 293.15; the formula still takes T in °C.
    LastKelvin = T + kKelvinOffset;
    return BensonKrauseMgPerLValue(LinkedValue(TCompLink::Source, Sample), T, Sensor->AirPressureHpa(),
                                   LinkedValue(TCompLink::Salinity, Sample));
}

double TQK32796::RangeEnd(bool Full)
{
    const auto* Sensor = dynamic_cast<const TQK164*>(GetLink(TCompLink::Source));
    if (!Sensor)
        return 0.0;
    // The sensor's current T serves both ends, so this axis depends on the temperature held when
    // the range is computed, unlike Compute, which uses the sample's own.
    return BensonKrauseMgPerLValue(LinkedRangeEnd(TCompLink::Source, Full), Sensor->T,
                                   Sensor->AirPressureHpa(), LinkedRangeEnd(TCompLink::Salinity, !Full));
}

// --- second channels of the pairs ---

double TQKOxygenUnitChannel::Convert(TChannelInput O) const
{
    // Samples and range ends share this conversion, so the axis scales with the values: 5 ml/l
    // becomes 5 x 1.4289 = 7.1445 mg/l.
    return FToMgPerL ? OxygenMgPerLFromMlPerL(O) : OxygenMlPerLFromMgPerL(O);
}

double TQKOxygenUnitChannel::Compute(int Sample)
{
    return Convert(LinkedValue(TCompLink::Source, Sample));
}

double TQKOxygenUnitChannel::RangeEnd(bool Full)
{
    // Multiplying or dividing by a positive constant keeps the order, so each end comes from the
    // same end of the first channel.
    return Convert(LinkedRangeEnd(TCompLink::Source, Full));
}

// --- dialog labels ---

std::vector<QString> TQKWeissOxygenChannel::RawLabelTexts() const
{
    const int Cursor = Device.CursorSample();
    return {LinkedValueText(TCompLink::Source, Cursor), LinkedValueText(TCompLink::Temperature, Cursor),
            LinkedValueText(TCompLink::Salinity, Cursor)};
}

std::vector<QString> TQK32775::RawLabelTexts() const
{
    const int Cursor = Device.CursorSample();
    const TQKDevCompMonitoring* Source = LinkedChannel(TCompLink::Source);
    // Values is indexed directly below, so a cursor below 1 or past the last entry leaves the raw
    // word and Sig blank.
    if (!Source || Cursor < 1 || Cursor >= Source->Values.Count())
        return {QString(), LinkedValueText(TCompLink::Temperature, Cursor), QString()};
    const quint32 Raw = Source->Values[Cursor].Raw1;
    const double Sig =
        ElectrodeSignal(Raw, TCoefficients(Source->Coefficients.data(), Source->Coefficients.size()));
    return {QString::number(Raw), LinkedValueText(TCompLink::Temperature, Cursor),
            FormatFloatDot(SignalFormat, ZeroUnlessFinite(Sig))};
}

std::vector<QString> TQKSensorTemperatureOxygenChannel::RawLabelTexts() const
{
    const int Cursor = Device.CursorSample();
    // The middle text belongs to the newest calculation, which need not be the cursor's sample;
    // the other two follow the cursor.
    return {LinkedValueText(TCompLink::Source, Cursor), FormatFloatDot(TemperatureFormat, LastTemperature),
            LinkedValueText(TCompLink::Salinity, Cursor)};
}

std::vector<QString> TQK32796::RawLabelTexts() const
{
    const int Cursor = Device.CursorSample();
    return {LinkedValueText(TCompLink::Source, Cursor), FormatFloatDot(TemperatureFormat, LastKelvin),
            LinkedValueText(TCompLink::Salinity, Cursor)};
}
