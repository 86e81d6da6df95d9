#pragma once
// Number format and axis increment of a channel by its number of decimals.

#include <QString>

constexpr int MaxDecimals = 8;
constexpr int DecimalsCount = MaxDecimals + 1;

extern const char* const DecimalFormats[DecimalsCount];
extern const double AxisIncrements[DecimalsCount];

// A stored decimals value limited to the tables.
int ClampDecimals(int Decimals);
QString DecimalFormat(int Decimals);
double AxisIncrement(int Decimals);
