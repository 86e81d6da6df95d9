#include "sim/QKSimChannels.h"

#include <cmath>
#include <numbers>

namespace {

constexpr TQKSimChannelRow ChannelRows[] = {
    {104, 1, 2, 1, 0},
    {106, 4, 6, 2, 2},
    {131, 4, 6, 2, 2},
    {135, 4, 6, 2, 2},
    {107, 3, 2, 1, 2},
    {108, 3, 2, 1, 2},
    {134, 3, 2, 1, 2},
    {136, 3, 2, 1, 2},
    {109, 1, 1, 1, 0},
    {128, 1, 1, 1, 0},
    {110, 2, 9, 2, 0},
    {137, 2, 9, 2, 0},
    {141, 2, 9, 2, 0},
    {111, 2, 5, 2, 0},
    {112, 2, 5, 2, 0},
    {113, 2, 5, 2, 0},
    {114, 2, 5, 2, 0},
    {147, 2, 5, 2, 0},
    {168, 2, 5, 2, 0},
    {171, 2, 5, 2, 0},
    {115, 3, 10, 2, 1},
    {142, 3, 10, 2, 1},
    {143, 3, 10, 2, 1},
    {116, 3, 18, 2, 1},
    {117, 3, 18, 2, 1},
    {130, 2, 4, 2, 0},
    {138, 4, 5, 4, 0},
    {144, 4, 6, 2, 2},
    {154, 4, 6, 2, 2},
    {164, 4, 6, 2, 2},
    {151, 4, 2, 2, 2},
    {157, 4, 2, 2, 2},
    // the program selector carries no data; its information reply is the member list
    {148, 0, 0, 0, 0},
};

} // namespace

const TQKSimChannelRow* FindSimChannel(quint16 Type)
{
    for (const TQKSimChannelRow& Row : ChannelRows)
        if (Row.Type == Type)
            return &Row;
    return nullptr;
}

qint64 SimNearest(double X, qint64 Lo, qint64 Hi)
{
    if (!(X == X))
        return 0;
    if (!(X >= static_cast<double>(Lo)))
        return Lo;
    if (!(X <= static_cast<double>(Hi)))
        return Hi;
    // the default rounding mode rounds halves to even
    return static_cast<qint64>(std::nearbyint(X));
}

qint64 SimWave(double K, double C, double Amp, qint64 N)
{
    const double Radians = static_cast<double>(N) * K * std::numbers::pi / 180.0 + C;
    return SimNearest((std::sin(Radians) + 1.0) * Amp, 0, 1LL << 40);
}
