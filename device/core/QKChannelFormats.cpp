/*
 * Looks up format and axis step by number of decimals, clamping first so that the index stays
 * inside the tables: 12 reads entry 8, -1 entry 0.
 */
#include "core/QKChannelFormats.h"

#include <algorithm>

const char* const DecimalFormats[DecimalsCount] = {
    "0", "0.0", "0.00", "0.000", "0.0000", "0.00000", "0.000000", "0.0000000", "0.00000000",
};

// Entry n is one unit of the last decimal that DecimalFormats[n] shows.
const double AxisIncrements[DecimalsCount] = {
    1.0, 0.1, 0.01, 0.001, 0.0001, 0.00001, 0.000001, 0.0000001, 0.00000001,
};

int ClampDecimals(int Decimals)
{
    return std::clamp(Decimals, 0, MaxDecimals);
}

QString DecimalFormat(int Decimals)
{
    return QString::fromLatin1(DecimalFormats[ClampDecimals(Decimals)]);
}

double AxisIncrement(int Decimals)
{
    return AxisIncrements[ClampDecimals(Decimals)];
}
