/*
 * Looks up simulation channel rows in a table built at compile time from CompTypeLayouts, and
 * computes sine values as whole numbers. SimWave leaves rounding and limits to SimNearest.
 */
#include "sim/QKSimChannels.h"

#include "comp/QKCompTypeFacts.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace {

// Uses the same test as the loop that fills the table, so N cannot run past the end of Rows.
constexpr std::size_t SimRowCount = std::ranges::count_if(CompTypeLayouts, &TCompTypeLayout::SimInfo);

// The rows of the types whose information record a simulation file carries.
constexpr std::array<TQKSimChannelRow, SimRowCount> ChannelRows = [] {
    std::array<TQKSimChannelRow, SimRowCount> Rows{};
    std::size_t N = 0;
    for (const TCompTypeLayout& L : CompTypeLayouts)
        if (L.SimInfo)
            Rows[N++] = {L.Type, L.DataBytes, L.SimInfoLength, L.SimItem1Width, L.SimItem2Width};
    return Rows;
}();

} // namespace

// Null for a type without a row. The rows are static, so the pointer stays valid.
const TQKSimChannelRow* FindSimChannel(quint16 Type)
{
    for (const TQKSimChannelRow& Row : ChannelRows)
        if (Row.Type == Type)
            return &Row;
    return nullptr;
}

qint64 SimNearest(double X, qint64 Lo, qint64 Hi)
{
    // Only NaN differs from itself; it gives 0 whatever the limits are.
    if (!(X == X))
        return 0;
    // The limits are tested before the cast, since casting a double that does not fit into qint64
    // is undefined.
    if (!(X >= static_cast<double>(Lo)))
        return Lo;
    if (!(X <= static_cast<double>(Hi)))
        return Hi;
    // the default rounding mode rounds halves to even
    return static_cast<qint64>(std::nearbyint(X));
}

// N times K is an angle in degrees, while C is added in radians. The sine is lifted to run from 0
// to twice Amp: with K 90, C 0 and Amp 100, N 0 gives 100, N 1 gives 200 and N 3 gives 0.
qint64 SimWave(double K, double C, double Amp, qint64 N)
{
    const double Radians = static_cast<double>(N) * K * std::numbers::pi / 180.0 + C;
    return SimNearest((std::sin(Radians) + 1.0) * Amp, 0, 1LL << 40);
}
