#include "calibration/QKCalibrationTypes.h"

#include <algorithm>
#include <numeric>

namespace {

const QString Fmt8 = QStringLiteral("#.########E+");
const QString Fmt6 = QStringLiteral("#.######E+");

std::vector<int> Upto(int Count)
{
    std::vector<int> Indices(static_cast<size_t>(Count));
    std::iota(Indices.begin(), Indices.end(), 0);
    return Indices;
}

using R = TEnableRule;
using X = TCalibrationExtra;

TQKCalibrationRow Row(quint16 Type, const QString& Title, std::vector<QString> Raws, int Count,
                      const QString& Send, const QString& Format = Fmt8)
{
    TQKCalibrationRow Row;
    Row.Type = Type;
    Row.Title = Title;
    Row.RawCaptions = std::move(Raws);
    Row.Coefficients = Upto(Count);
    Row.Format = Format;
    Row.SendCaption = Send;
    return Row;
}

TQKCalibrationRow With(TQKCalibrationRow Row, TCalibrationExtra Extra, const QString& Caption,
                       TEnableRule Rule)
{
    Row.Extra = Extra;
    Row.ExtraCaption = Caption;
    Row.ExtraRule = Rule;
    return Row;
}

TQKCalibrationRow Rules(TQKCalibrationRow Row, TEnableRule Send, TEnableRule Edits)
{
    Row.SendRule = Send;
    Row.EditRule = Edits;
    return Row;
}

TQKCalibrationRow Ranges(TQKCalibrationRow Row, std::vector<QString> Items, std::vector<quint8> Ranges)
{
    Row.Extra = X::RangeSelector;
    Row.RangeItems = std::move(Items);
    Row.RangeOfItem = std::move(Ranges);
    Row.RangeCount = int(Row.Coefficients.size()) / 2;
    return Row;
}

std::vector<TQKCalibrationRow> BuildTable()
{
    // laRaw1 shows the pressure word, laRaw2 the sensor's temperature word.
    const std::vector<QString> PressureRaws = {QStringLiteral("Pressure raw"),
                                               QStringLiteral("Pressure temp raw")};
    const QString PressureSend = QStringLiteral("Send to Pressure Sensor");
    const QString PressureReset = QStringLiteral("Reset Pressure Sensor");
    const QString Flowmeter = QStringLiteral("Send to Flowmeter");
    const QString ResetVolume = QStringLiteral("Reset Volume");
    const QString Chla = QStringLiteral("Send to Chlorophyll a Sensor");
    const QString AmtSend = QStringLiteral("Send to Oxy-AMT Sensor");
    const QString OxygenSend = QStringLiteral("Send to Oxygen Sensor");
    const std::vector<QString> AmtRaws = {QStringLiteral("Oxy-AMT raw"), QStringLiteral("Temperature [°C]"),
                                          QStringLiteral("U [V]")};
    const std::vector<QString> TwoRanges = {QStringLiteral("Range 1"), QStringLiteral("Range 2")};
    const std::vector<QString> AutoTwo = {QStringLiteral("Auto"), QStringLiteral("Range 1"),
                                          QStringLiteral("Range 2")};
    const std::vector<QString> AutoFour = {QStringLiteral("Auto"), QStringLiteral("Range 3"),
                                           QStringLiteral("Range 1"), QStringLiteral("Range 4"),
                                           QStringLiteral("Range 2")};
    const auto TwoPointRaws = [](const QString& TempCaption) {
        return std::vector<QString>{QStringLiteral("Oxygen raw"),      QStringLiteral("Oxygen temp raw"),
                                    QStringLiteral("Pressure [dbar]"), QStringLiteral("Uo [V]"),
                                    QStringLiteral("Ut [V]"),          TempCaption};
    };

    TQKCalibrationRow P131 =
        With(Row(131, QStringLiteral("PRESSURE WITH ZERO OFFSET"), PressureRaws, 10, PressureSend),
             X::ZeroPressure, PressureReset, R::Connected);
    P131.EditCaptions[9] = QStringLiteral("zero offset [m]");

    TQKCalibrationRow O32775 = Row(32775, QStringLiteral("OXY-AMT [mg/l]"), AmtRaws, 0, AmtSend);
    O32775.Coefficients = {0, 1, 2, 3, 4, 5, 7, 8};
    O32775.CoefficientOwner = 113;

    TQKCalibrationRow O164 =
        With(Row(164, QStringLiteral("OXYGEN [% a.s.]"),
                 {QStringLiteral("Oxygen raw"), QStringLiteral("Oxygen temp raw"),
                  QStringLiteral("Pressure [dbar]"), QStringLiteral("Analogue_Out_A  [mV]"),
                  QStringLiteral("Analogue_Out_B [V]"), QStringLiteral("T_i [°C]")},
                 10, OxygenSend),
             X::AirSaturation, QStringLiteral("Calibration"), R::Enable);

    return {
        Rules(With(Row(106, QStringLiteral("PRESSURE"), PressureRaws, 9, PressureSend), X::ZeroPressure,
                   PressureReset, R::Connected),
              R::Enable, R::Enable),
        P131,
        With(Row(135, QStringLiteral("PRESSURE"), PressureRaws, 9, PressureSend), X::ZeroPressure,
             PressureReset, R::Connected),
        // The instrument zeroes the sensor: only when it is connected.
        Rules(With(Row(151, QStringLiteral("PITCH AND ROLL"),
                       {QStringLiteral("Roll raw"), QStringLiteral("Pitch raw")}, 4,
                       QStringLiteral("Send to Pitch and Roll Sensor")),
                   X::ZeroPitchRoll, QStringLiteral("Reset Pitch and Roll Sensor"), R::Connected),
              R::Enable, R::Enable),

        Rules(Row(107, QStringLiteral("VOLUME"), {QStringLiteral("Flow vol raw")}, 1, Flowmeter),
              R::Connected, R::Connected),
        Rules(With(Row(108, QStringLiteral("VOLUME"), {QStringLiteral("Flow vol raw")}, 1, Flowmeter),
                   X::ResetVolume, ResetVolume, R::Untouched),
              R::Connected, R::Untouched),
        Rules(With(Row(134, QStringLiteral("VOLUME 1"), {QStringLiteral("Flow vol 1 raw")}, 1, Flowmeter),
                   X::ResetVolume, ResetVolume, R::Connected),
              R::Connected, R::Untouched),
        Rules(With(Row(136, QStringLiteral("VOLUME 2"), {QStringLiteral("Flow vol 2 raw")}, 1, Flowmeter),
                   X::ResetVolume, ResetVolume, R::Untouched),
              R::Connected, R::Untouched),
        Rules(With(Row(130, QStringLiteral("FILLING"), {QStringLiteral("Filling raw")}, 1,
                       QStringLiteral("Send to Filling Sensor")),
                   X::Filling, QStringLiteral("Fill Sampler"), R::Connected),
              R::Connected, R::Untouched),

        Row(110, QStringLiteral("TEMPERATURE"), {QStringLiteral("Temperature raw")}, 3,
            QStringLiteral("Send to Temperature Sensor")),
        Row(111, QStringLiteral("CONDUCTIVITY"), {QStringLiteral("Conductivity raw")}, 3,
            QStringLiteral("Send to Conductivity Sensor")),
        Row(171, QStringLiteral("CONDUCTIVITY"), {QStringLiteral("Conductivity raw")}, 4,
            QStringLiteral("Send to Conductivity Sensor")),
        Row(137, QStringLiteral("REDOX (ORP) "), {QStringLiteral("Redox raw")}, 2,
            QStringLiteral("Send to Redox Sensor"), Fmt6),
        Row(147, QStringLiteral("ALTIMETER"), {QStringLiteral("alti_raw")}, 2,
            QStringLiteral("Send to Altimeter Sensor"), Fmt6),
        Row(168, QStringLiteral("CHLOROPHYLL A, 1 RANGE"), {QStringLiteral("Chla raw")}, 2, Chla),

        Ranges(Row(115, QStringLiteral("CHLOROPHYLL A, 2 RANGES"), {QStringLiteral("Chla raw")}, 4, Chla),
               AutoTwo, {0, 1, 2}),
        Ranges(Row(142, QStringLiteral("CHLOROPHYLL A, 2 RANGES"), {QStringLiteral("Chla raw")}, 4, Chla),
               TwoRanges, {1, 2}),
        Ranges(Row(143, QStringLiteral("BLUE ALGAE, 2 RANGES"), {QStringLiteral("Blue raw")}, 4,
                   QStringLiteral("Send to Blue Algae Sensor")),
               TwoRanges, {1, 2}),
        Ranges(Row(116, QStringLiteral("CHLOROPHYLL A, 4 RANGES"), {QStringLiteral("Chla raw")}, 8, Chla),
               AutoFour, {0, 3, 1, 4, 2}),
        Ranges(Row(117, QStringLiteral("TURBIDITY, 4 RANGES"), {QStringLiteral("Turb raw")}, 8,
                   QStringLiteral("Send to Turbidity Sensor")),
               AutoFour, {0, 3, 1, 4, 2}),

        With(Row(138, QStringLiteral("VELOCITY"), {QStringLiteral("Velocity raw")}, 3,
                 QStringLiteral("Send to Velocity Sensor")),
             X::Averaging, QStringLiteral("Send to Velocity Sensor"), R::Enable),
        With(Row(141, QStringLiteral("AMT-pH (DEEP SEA VERSION)"),
                 {QStringLiteral("pH raw"), QStringLiteral("Temperature [°C]"), QStringLiteral("U [V]")}, 4,
                 QStringLiteral("Send to pH Sensor")),
             X::PhThreePoint, QStringLiteral("Calibrate"), R::Enable),

        With(Row(112, QStringLiteral("OXYGUARD"), {QStringLiteral("Oxyguard raw")}, 2,
                 QStringLiteral("Send to Oxyguard Sensor")),
             X::Saturation, QStringLiteral("Set to 100% sat"), R::Connected),
        With(Row(113, QStringLiteral("OXY-AMT"), AmtRaws, 9, AmtSend), X::Saturation,
             QStringLiteral("Set to 100% sat"), R::Enable),
        With(Row(114, QStringLiteral("OXY-AMT WITH PRESSURE COMPENSATION"),
                 {QStringLiteral("Oxy-AMT raw"), QStringLiteral("Temperature [°C]"),
                  QStringLiteral("Pressure [dbar]"), QStringLiteral("U [V]")},
                 4, AmtSend),
             X::Saturation, QStringLiteral("Set to 101.7% sat"), R::Enable),
        O32775,

        With(Row(144, QStringLiteral("OXYGEN"), TwoPointRaws(QStringLiteral("t [C°]")), 17, OxygenSend),
             X::TwoPointOxygen, QStringLiteral("Calibrate"), R::Untouched),
        With(Row(154, QStringLiteral("OXYGEN"), TwoPointRaws(QStringLiteral("t [°C]")), 16, OxygenSend),
             X::TwoPointOxygen, QStringLiteral("Calibrate"), R::Untouched),
        O164,
    };
}

// The dialogs that leave their controls as made until a command or the
// connection switches them.
std::vector<TQKCalibrationRow> WithCreationRules(std::vector<TQKCalibrationRow> Table)
{
    for (TQKCalibrationRow& Row : Table)
        switch (Row.Type) {
        case 110:
        case 111:
        case 171:
        case 168:
        case 138:
        case 141:
        case 32775:
        case 144:
        case 154:
        case 164:
            Row.EnabledAtCreation = false;
            break;
        default:
            break;
        }
    return Table;
}

} // namespace

const std::vector<TQKCalibrationRow>& CalibrationTypes()
{
    static const std::vector<TQKCalibrationRow> Table = WithCreationRules(BuildTable());
    return Table;
}

const TQKCalibrationRow* FindCalibrationType(quint16 Type)
{
    const auto& T = CalibrationTypes();
    const auto It =
        std::find_if(T.begin(), T.end(), [Type](const TQKCalibrationRow& R) { return R.Type == Type; });
    return It == T.end() ? nullptr : &*It;
}
