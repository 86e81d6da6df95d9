/*
 * Builds the table of channel types at compile time and hands out its rows. A measured row joins
 * the texts and numbers written here with the ranges, coefficients and data width found in
 * CompTypeLayouts; a computed row fills those with fixed values. FindChannelType is the lookup the
 * rest relies on: ChannelDefaultsOf turns the row it finds into the Qt types the channel base
 * takes, and TQKChannelType keeps a reference to the same row for what is not copied. The table is
 * constant, so nothing here needs an order of calls.
 */
#include "channels/QKChannelTypes.h"

#include "comp/QKCompTypeFacts.h"
#include "comp/QKDevCompMonitoring.h"

#include <algorithm>
#include <iterator>

namespace {

// A short name for the table below. The marker is -1 and must not reach an unsigned field as it
// is; ChannelDefaultsOf replaces it.
constexpr int kFromRange = kDecimalsFromRange;

// A measured channel takes its ranges, coefficients and data width from the
// type facts; a type without a row there does not compile.
constexpr TChannelTypeInfo Measured(int Type, const char* Name, const char* Unit, std::uint32_t Color,
                                    const char* Raw1, const char* Raw2, int RawCount, double CurrentDraw,
                                    int Decimals, bool FixedRange, double RangeMin, double FullScale)
{
    // The initializer is positional: its order must match the fields of TChannelTypeInfo. A field
    // added to or moved in that struct needs the same change here and in Computed, since
    // neighbouring fields of the same type would swap without an error.
    for (const TCompTypeLayout& L : CompTypeLayouts)
        if (L.Type == Type)
            return {Type,
                    Name,
                    Unit,
                    Color,
                    Raw1,
                    Raw2,
                    RawCount,
                    ChannelRangesOf(L),
                    L.CoefsPerRange,
                    CurrentDraw,
                    L.DataBytes,
                    Decimals,
                    FixedRange,
                    RangeMin,
                    FullScale,
                    false};
    // Reached only when no layout row matches. A throw cannot be part of a constant expression, so
    // the constexpr table then fails to compile instead of holding an incomplete row.
    throw "a measured channel type needs its row in the type facts";
}

// A computed channel: no instrument data, no coefficients, one range.
constexpr TChannelTypeInfo Computed(int Type, const char* Name, const char* Unit, std::uint32_t Color,
                                    int Decimals, bool FixedRange, double RangeMin, double FullScale)
{
    // One range with 0 coefficients makes ChannelCoefCount give 1 * 0 = 0, so loops over the
    // coefficients do nothing, while index 0 still exists for the range. The closing true is the
    // Computed flag.
    return {Type, Name, Unit, Color,    "",         "",       0,         1,
            0,    0.0,  0,    Decimals, FixedRange, RangeMin, FullScale, true};
}

// clang-format off
constexpr TChannelTypeInfo kChannelTypes[] = {
// Measured(type, name, unit, colour, raw 1, raw 2, raws, current draw, decimals, fixed range, min, max)
    Measured(106,  "Pressure",       "dbar",    kChannelRed,      "pressure_raw",      "pressure_temp_raw",  2,  0.0,   kFromRange,  false,  0.0,    0.0),
    Measured(131,  "Pressure",       "dbar",    kChannelRed,      "pressure_raw",      "pressure_temp_raw",  2,  0.0,   kFromRange,  false,  0.0,    0.0),
    Measured(135,  "Pressure",       "dbar",    kChannelRed,      "pressure_raw",      "pressure_temp_raw",  2,  0.0,   kFromRange,  false,  0.0,    0.0),
    Measured(107,  "Volume",         "m³",      kChannelSkyBlue,  "flow_in_raw",       "flow_vol_raw",       2,  0.5,   kFromRange,  false,  0.0,    0.0),
    Measured(108,  "Volume",         "m³",      kChannelSkyBlue,  "flow_in_raw",       "flow_vol_raw",       2,  0.5,   kFromRange,  false,  0.0,    0.0),
    Measured(134,  "Volume 1",       "m³",      kChannelBlue,     "flow1_raw",         "vol1_raw",           2,  0.0,   kFromRange,  false,  0.0,    0.0),
    Measured(136,  "Volume 2",       "m³",      kChannelNavy,     "flow2_raw",         "vol2_raw",           2,  0.7,   kFromRange,  false,  0.0,    0.0),
    Measured(109,  "Flow out",       "m/s",     kChannelNavy,     "flow_out_raw",      "",                   1,  0.2,   1,           true,   0.0,    9.9),
    Measured(110,  "Temperature",    "°C",      kChannelGreen,    "temperature_raw",   "",                   1,  18.3,  3,           false,  0.0,    0.0),
    Measured(111,  "Conductivity",   "mS/cm",   kChannelYellow,   "conductivity_raw",  "",                   1,  0.0,   kFromRange,  false,  0.0,    0.0),
    Measured(137,  "Redox (ORP)",    "mV",      kChannelSkyBlue,  "redox_raw",         "",                   1,  -1.0,  1,           false,  0.0,    0.0),
    Measured(138,  "Velocity",       "m/s",     kChannelGreen,    "velocity_raw",      "",                   1,  0.0,   3,           false,  0.0,    0.0),
    Measured(112,  "Oxyguard",       "% sat",   kChannelSkyBlue,  "oxyguard_raw",      "",                   1,  1.5,   2,           false,  0.0,    0.0),
    Measured(113,  "Oxy-AMT",        "% sat",   kChannelYellow,   "oxy-AMT_raw",       "",                   1,  1.5,   2,           false,  0.0,    0.0),
    Measured(114,  "Oxy AMT",        "% sat",   kChannelYellow,   "oxygen_raw",        "",                   1,  1.5,   2,           false,  0.0,    0.0),
    Measured(141,  "pH",             "",        kChannelGreen,    "pH_raw",            "",                   1,  25.5,  3,           false,  0.0,    0.0),
    Measured(115,  "Chlorophyll a",  "µg/l",    kChannelTeal,     "chla_raw",          "",                   1,  -1.0,  3,           false,  0.0,    0.0),
    Measured(116,  "Chlorophyll a",  "µg/l",    kChannelTeal,     "chla_raw",          "",                   1,  29.7,  3,           false,  0.0,    0.0),
    Measured(117,  "Turbidity",      "FTU",     kChannelTeal,     "turb_raw",          "",                   1,  4.2,   3,           false,  0.0,    0.0),
    Measured(104,  "",               "",        kChannelBlack,    "n",                 "",                   1,  0.0,   0,           false,  0.0,    0.0),
    Measured(128,  "Bottom Alarm",   "",        kChannelBlack,    "bottom_alarm",      "",                   1,  0.3,   0,           true,   0.0,    1.0),
    Measured(144,  "Oxygen",         "% sat",   kChannelSkyBlue,  "oxygen_raw",        "oxygen_temp_raw2",   2,  88.8,  2,           false,  0.0,    0.0),
    Measured(154,  "Oxygen",         "% sat",   kChannelSkyBlue,  "oxygen_raw",        "oxygen_temp_raw2",   2,  55.8,  2,           false,  0.0,    0.0),
    Measured(164,  "Oxygen",         "% a.s.",  kChannelSkyBlue,  "oxygen_raw",        "oxygen_temp_raw2",   2,  20.8,  2,           false,  0.0,    0.0),
    Measured(142,  "Chlorophyll a",  "µg/l",    kChannelTeal,     "chla_raw",          "",                   1,  27.7,  3,           false,  0.0,    0.0),
    Measured(143,  "Blue algae",     "µg/l",    kChannelTeal,     "blue_raw",          "",                   1,  27.7,  3,           false,  0.0,    0.0),
    Measured(168,  "Chlorophyll",    "µg/l",    kChannelTeal,     "",                  "",                   1,  55.5,  2,           false,  0.0,    0.0),
    Measured(147,  "Altimeter",      "m",       kChannelSkyBlue,  "alti_raw",          "",                   1,  75.5,  2,           false,  0.0,    0.0),
    Measured(151,  "Pitch",          "°",       kChannelBlue,     "pitch_raw",         "roll_raw",           2,  2.8,   0,           true,   -60.0,  60.0),
    Measured(171,  "Conductivity",   "mS/cm",   kChannelYellow,   "conductivity_raw",  "",                   1,  0.0,   kFromRange,  false,  0.0,    0.0),
// Computed(type, name, unit, colour, decimals, fixed range, min, max)
    Computed(32768,  "Salinity",      "PSU",    kChannelBlue,        kFromRange,  true,   0.0,     100.0),
    Computed(32769,  "Sound Vel.",    "m/s",    kChannelPurple,      kFromRange,  true,   1400.0,  1600.0),
    Computed(32770,  "Density",       "kg/m³",  kChannelMaroon,      kFromRange,  true,   900.0,   1100.0),
    Computed(32771,  "Flow in",       "m/s",    kChannelOlive,       1,           true,   0.0,     9.9),
    Computed(32772,  "Flow ratio",    "%",      kChannelMoneyGreen,  2,           true,   0.0,     200.0),
    Computed(32780,  "Flow 1",        "m/s",    kChannelPurple,      1,           true,   0.0,     9.9),
    Computed(32781,  "Flow 2",        "m/s",    kChannelOlive,       1,           true,   0.0,     9.9),
    Computed(32779,  "Limnic depth",  "m",      kChannelMoneyGreen,  kFromRange,  false,  0.0,     0.0),
    Computed(32788,  "Limnic depth",  "m",      kChannelMoneyGreen,  kFromRange,  false,  0.0,     0.0),
    Computed(32773,  "Oxyguard",      "ml/l",   kChannelMoneyGreen,  3,           false,  0.0,     0.0),
    Computed(32774,  "Oxyguard",      "mg/l",   kChannelSkyBlue,     3,           false,  0.0,     0.0),
    Computed(32775,  "Oxy-AMT",       "mg/l",   kChannelSkyBlue,     3,           false,  0.0,     0.0),
    Computed(32776,  "Oxy-AMT",       "ml/l",   kChannelSkyBlue,     3,           false,  0.0,     0.0),
    Computed(32777,  "Oxy-AMT",       "ml/l",   kChannelSkyBlue,     3,           false,  0.0,     0.0),
    Computed(32778,  "Oxy-AMT",       "mg/l",   kChannelSkyBlue,     3,           false,  0.0,     0.0),
    Computed(32789,  "Oxygen",        "ml/l",   kChannelMoneyGreen,  3,           false,  0.0,     0.0),
    Computed(32790,  "Oxygen",        "mg/l",   kChannelSkyBlue,     3,           false,  0.0,     0.0),
    Computed(32793,  "Oxygen",        "ml/l",   kChannelMoneyGreen,  3,           false,  0.0,     0.0),
    Computed(32794,  "Oxygen",        "mg/l",   kChannelSkyBlue,     3,           false,  0.0,     0.0),
    Computed(32796,  "Oxygen",        "mg/l",   kChannelMoneyGreen,  3,           false,  0.0,     0.0),
    Computed(32797,  "Oxygen",        "ml/l",   kChannelSkyBlue,     3,           false,  0.0,     0.0),
    Computed(32792,  "Roll",          "°",      kChannelOlive,       0,           true,   -60.0,   60.0),
    Computed(32799,  "Spec. Cond.",   "mS/cm",  kChannelMoneyGreen,  kFromRange,  false,  0.0,     0.0),
};
// clang-format on

} // namespace

// The pointer leads into the constant table: it stays valid for the whole run and must not be
// deleted. The type is compared as an int, so the computed numbers from 32768 up have to arrive
// unsigned; passed through a signed 16-bit value, 32768 would become -32768 and find no row.
const TChannelTypeInfo* FindChannelType(int CompType)
{
    // The rows are not sorted by type (134 stands before 109), so they are searched one by one.
    // The first match wins: a second row with the same number would never be returned.
    for (const TChannelTypeInfo& info : kChannelTypes)
        if (info.CompType == CompType)
            return &info;
    // An ordinary result, not an error: the battery's 32767, for example, has no row. Callers have
    // to test for it, as ChannelDefaultsOf does below.
    return nullptr;
}

TQKChannelDefaults ChannelDefaultsOf(std::uint16_t Type)
{
    TQKChannelDefaults D;
    D.CompType = Type;
    // Type and class name are set before the lookup, so they are filled in even without a row; 106
    // gives "TQK106".
    D.ClassName = QStringLiteral("TQK") + QString::number(Type);
    const TChannelTypeInfo* I = FindChannelType(Type);
    if (!I)
        return D;
    // The table's texts hold characters outside ASCII, such as those in "m³", "µg/l" and "°C".
    // They have to be decoded as UTF-8, or each of these would turn into two wrong characters.
    D.CompName = QString::fromUtf8(I->CompName);
    D.CompUnit = QString::fromUtf8(I->CompUnit);
    D.CompColor = TColor(I->CompColor);
    // Taken over without a check or a limit; types 115 and 137 carry -1.0 here.
    D.CurrentDraw = I->CurrentDraw;
    D.RawNames[0] = QString::fromUtf8(I->RawName1);
    D.RawNames[1] = QString::fromUtf8(I->RawName2);
    // The number of raw values comes from this count and not from the names: 168 has one raw value
    // although both its names are empty.
    D.RawCount = quint8(I->RawCount);
    D.RangeCount = quint8(I->RangeCount);
    // One entry for each range, all with the same count: 3 ranges of 4 coefficients give {4, 4,
    // 4}, and a computed type gives {0}. The max keeps at least one entry should a row have no
    // range, so the first entry can be read either way.
    D.CoefCounts.assign(size_t(std::max(I->RangeCount, 1)), quint8(I->CoefsPerRange));
    // Decimals that follow the range are settled once the range is known.
    D.DefaultDecimals = quint8(I->DefaultDecimals == kDecimalsFromRange ? 0 : I->DefaultDecimals);
    // The record width, the fixed range with its limits and the Computed flag are not copied; code
    // that needs them reads the row itself.
    return D;
}

int ChannelCoefCount(const TChannelTypeInfo& Info)
{
    // A plain product is enough because all ranges of a type have the same number of coefficients:
    // 3 ranges of 4 give 12.
    return Info.RangeCount * Info.CoefsPerRange;
}

// The table is local to this source file, so other code walks it through this pointer and
// ChannelTypesEnd. Measured types come first, then the computed ones.
const TChannelTypeInfo* ChannelTypesBegin()
{
    return std::begin(kChannelTypes);
}

const TChannelTypeInfo* ChannelTypesEnd()
{
    // One past the last row: a limit to compare with, not a row to read. The array takes its size
    // from its rows, so a new row needs no change here.
    return std::end(kChannelTypes);
}
