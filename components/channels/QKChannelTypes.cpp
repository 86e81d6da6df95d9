#include "channels/QKChannelTypes.h"

#include <iterator>

namespace {

constexpr int kFromRange = kDecimalsFromRange;

// clang-format off
constexpr TChannelTypeInfo kChannelTypes[] = {
//   type   name             unit      colour              raw 1               raw 2               raws ranges coefs draw  bytes decimals    fixed  min     max     computed
    {106,   "Pressure",      "dbar",   kChannelRed,        "pressure_raw",     "pressure_temp_raw", 2, 1,     9,    0.0,  4,    kFromRange, false, 0.0,    0.0,    false},
    {131,   "Pressure",      "dbar",   kChannelRed,        "pressure_raw",     "pressure_temp_raw", 2, 1,     10,   0.0,  4,    kFromRange, false, 0.0,    0.0,    false},
    {135,   "Pressure",      "dbar",   kChannelRed,        "pressure_raw",     "pressure_temp_raw", 2, 1,     9,    0.0,  4,    kFromRange, false, 0.0,    0.0,    false},
    {107,   "Volume",        "m³",     kChannelSkyBlue,    "flow_in_raw",      "flow_vol_raw",      2, 1,     1,    0.5,  3,    kFromRange, false, 0.0,    0.0,    false},
    {108,   "Volume",        "m³",     kChannelSkyBlue,    "flow_in_raw",      "flow_vol_raw",      2, 1,     1,    0.5,  3,    kFromRange, false, 0.0,    0.0,    false},
    {134,   "Volume 1",      "m³",     kChannelBlue,       "flow1_raw",        "vol1_raw",          2, 1,     1,    0.0,  3,    kFromRange, false, 0.0,    0.0,    false},
    {136,   "Volume 2",      "m³",     kChannelNavy,       "flow2_raw",        "vol2_raw",          2, 1,     1,    0.7,  3,    kFromRange, false, 0.0,    0.0,    false},
    {109,   "Flow out",      "m/s",    kChannelNavy,       "flow_out_raw",     "",                  1, 1,     0,    0.2,  1,    1,          true,  0.0,    9.9,    false},
    {110,   "Temperature",   "°C",     kChannelGreen,      "temperature_raw",  "",                  1, 1,     3,    18.3, 2,    3,          false, 0.0,    0.0,    false},
    {111,   "Conductivity",  "mS/cm",  kChannelYellow,     "conductivity_raw", "",                  1, 1,     3,    0.0,  2,    kFromRange, false, 0.0,    0.0,    false},
    {137,   "Redox (ORP)",   "mV",     kChannelSkyBlue,    "redox_raw",        "",                  1, 1,     2,    -1.0, 2,    1,          false, 0.0,    0.0,    false},
    {138,   "Velocity",      "m/s",    kChannelGreen,      "velocity_raw",     "",                  1, 1,     3,    0.0,  4,    3,          false, 0.0,    0.0,    false},
    {112,   "Oxyguard",      "% sat",  kChannelSkyBlue,    "oxyguard_raw",     "",                  1, 1,     2,    1.5,  2,    2,          false, 0.0,    0.0,    false},
    {113,   "Oxy-AMT",       "% sat",  kChannelYellow,     "oxy-AMT_raw",      "",                  1, 1,     9,    1.5,  2,    2,          false, 0.0,    0.0,    false},
    {114,   "Oxy AMT",       "% sat",  kChannelYellow,     "oxygen_raw",       "",                  1, 1,     4,    1.5,  2,    2,          false, 0.0,    0.0,    false},
    {141,   "pH",            "",       kChannelGreen,      "pH_raw",           "",                  1, 1,     4,    25.5, 2,    3,          false, 0.0,    0.0,    false},
    {115,   "Chlorophyll a", "µg/l",   kChannelTeal,       "chla_raw",         "",                  1, 2,     2,    -1.0, 3,    3,          false, 0.0,    0.0,    false},
    {116,   "Chlorophyll a", "µg/l",   kChannelTeal,       "chla_raw",         "",                  1, 4,     2,    29.7, 3,    3,          false, 0.0,    0.0,    false},
    {117,   "Turbidity",     "FTU",    kChannelTeal,       "turb_raw",         "",                  1, 4,     2,    4.2,  3,    3,          false, 0.0,    0.0,    false},
    {104,   "",              "",       kChannelBlack,      "n",                "",                  1, 1,     0,    0.0,  1,    0,          false, 0.0,    0.0,    false},
    {128,   "Bottom Alarm",  "",       kChannelBlack,      "bottom_alarm",     "",                  1, 1,     0,    0.3,  1,    0,          true,  0.0,    1.0,    false},
    {144,   "Oxygen",        "% sat",  kChannelSkyBlue,    "oxygen_raw",       "oxygen_temp_raw2",  2, 1,     17,   88.8, 4,    2,          false, 0.0,    0.0,    false},
    {154,   "Oxygen",        "% sat",  kChannelSkyBlue,    "oxygen_raw",       "oxygen_temp_raw2",  2, 1,     16,   55.8, 4,    2,          false, 0.0,    0.0,    false},
    {164,   "Oxygen",        "% a.s.", kChannelSkyBlue,    "oxygen_raw",       "oxygen_temp_raw2",  2, 1,     11,   20.8, 4,    2,          false, 0.0,    0.0,    false},
    {142,   "Chlorophyll a", "µg/l",   kChannelTeal,       "chla_raw",         "",                  1, 2,     2,    27.7, 3,    3,          false, 0.0,    0.0,    false},
    {143,   "Blue algae",    "µg/l",   kChannelTeal,       "blue_raw",         "",                  1, 2,     2,    27.7, 3,    3,          false, 0.0,    0.0,    false},
    {168,   "Chlorophyll",   "µg/l",   kChannelTeal,       "",                 "",                  1, 1,     2,    55.5, 2,    2,          false, 0.0,    0.0,    false},
    {147,   "Altimeter",     "m",      kChannelSkyBlue,    "alti_raw",         "",                  1, 1,     2,    75.5, 2,    2,          false, 0.0,    0.0,    false},
    {151,   "Pitch",         "°",      kChannelBlue,       "pitch_raw",        "roll_raw",          2, 1,     4,    2.8,  4,    0,          true,  -60.0,  60.0,   false},
    {171,   "Conductivity",  "mS/cm",  kChannelYellow,     "conductivity_raw", "",                  1, 1,     4,    0.0,  2,    kFromRange, false, 0.0,    0.0,    false},
    {32768, "Salinity",      "PSU",    kChannelBlue,       "",                 "",                  0, 1,     0,    0.0,  0,    kFromRange, true,  0.0,    100.0,  true},
    {32769, "Sound Vel.",    "m/s",    kChannelPurple,     "",                 "",                  0, 1,     0,    0.0,  0,    kFromRange, true,  1400.0, 1600.0, true},
    {32770, "Density",       "kg/m³",  kChannelMaroon,     "",                 "",                  0, 1,     0,    0.0,  0,    kFromRange, true,  900.0,  1100.0, true},
    {32771, "Flow in",       "m/s",    kChannelOlive,      "",                 "",                  0, 1,     0,    0.0,  0,    1,          true,  0.0,    9.9,    true},
    {32772, "Flow ratio",    "%",      kChannelMoneyGreen, "",                 "",                  0, 1,     0,    0.0,  0,    2,          true,  0.0,    200.0,  true},
    {32780, "Flow 1",        "m/s",    kChannelPurple,     "",                 "",                  0, 1,     0,    0.0,  0,    1,          true,  0.0,    9.9,    true},
    {32781, "Flow 2",        "m/s",    kChannelOlive,      "",                 "",                  0, 1,     0,    0.0,  0,    1,          true,  0.0,    9.9,    true},
    {32779, "Limnic depth",  "m",      kChannelMoneyGreen, "",                 "",                  0, 1,     0,    0.0,  0,    kFromRange, false, 0.0,    0.0,    true},
    {32788, "Limnic depth",  "m",      kChannelMoneyGreen, "",                 "",                  0, 1,     0,    0.0,  0,    kFromRange, false, 0.0,    0.0,    true},
    {32773, "Oxyguard",      "ml/l",   kChannelMoneyGreen, "",                 "",                  0, 1,     0,    0.0,  0,    3,          false, 0.0,    0.0,    true},
    {32774, "Oxyguard",      "mg/l",   kChannelSkyBlue,    "",                 "",                  0, 1,     0,    0.0,  0,    3,          false, 0.0,    0.0,    true},
    {32775, "Oxy-AMT",       "mg/l",   kChannelSkyBlue,    "",                 "",                  0, 1,     0,    0.0,  0,    3,          false, 0.0,    0.0,    true},
    {32776, "Oxy-AMT",       "ml/l",   kChannelSkyBlue,    "",                 "",                  0, 1,     0,    0.0,  0,    3,          false, 0.0,    0.0,    true},
    {32777, "Oxy-AMT",       "ml/l",   kChannelSkyBlue,    "",                 "",                  0, 1,     0,    0.0,  0,    3,          false, 0.0,    0.0,    true},
    {32778, "Oxy-AMT",       "mg/l",   kChannelSkyBlue,    "",                 "",                  0, 1,     0,    0.0,  0,    3,          false, 0.0,    0.0,    true},
    {32789, "Oxygen",        "ml/l",   kChannelMoneyGreen, "",                 "",                  0, 1,     0,    0.0,  0,    3,          false, 0.0,    0.0,    true},
    {32790, "Oxygen",        "mg/l",   kChannelSkyBlue,    "",                 "",                  0, 1,     0,    0.0,  0,    3,          false, 0.0,    0.0,    true},
    {32793, "Oxygen",        "ml/l",   kChannelMoneyGreen, "",                 "",                  0, 1,     0,    0.0,  0,    3,          false, 0.0,    0.0,    true},
    {32794, "Oxygen",        "mg/l",   kChannelSkyBlue,    "",                 "",                  0, 1,     0,    0.0,  0,    3,          false, 0.0,    0.0,    true},
    {32796, "Oxygen",        "mg/l",   kChannelMoneyGreen, "",                 "",                  0, 1,     0,    0.0,  0,    3,          false, 0.0,    0.0,    true},
    {32797, "Oxygen",        "ml/l",   kChannelSkyBlue,    "",                 "",                  0, 1,     0,    0.0,  0,    3,          false, 0.0,    0.0,    true},
    {32792, "Roll",          "°",      kChannelOlive,      "",                 "",                  0, 1,     0,    0.0,  0,    0,          true,  -60.0,  60.0,   true},
    {32799, "Spec. Cond.",   "mS/cm",  kChannelMoneyGreen, "",                 "",                  0, 1,     0,    0.0,  0,    kFromRange, false, 0.0,    0.0,    true},
};
// clang-format on

} // namespace

const TChannelTypeInfo* FindChannelType(int CompType)
{
    for (const TChannelTypeInfo& info : kChannelTypes)
        if (info.CompType == CompType)
            return &info;
    return nullptr;
}

int ChannelCoefCount(const TChannelTypeInfo& Info)
{
    return Info.RangeCount * Info.CoefsPerRange;
}

const TChannelTypeInfo* ChannelTypesBegin()
{
    return std::begin(kChannelTypes);
}

const TChannelTypeInfo* ChannelTypesEnd()
{
    return std::end(kChannelTypes);
}
