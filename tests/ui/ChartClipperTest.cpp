#include "chart/QKChartClipper.h"

#include <gtest/gtest.h>

namespace {
using TLines = std::vector<std::vector<QPoint>>;

TLines Clipped(void (*Clip)(const QPoint*, int, TQKPolylineSink&), std::vector<QPoint> In)
{
    TQKPolylineSink S;
    Clip(In.data(), static_cast<int>(In.size()), S);
    TLines R;
    for (const QPolygon& L : S.Lines())
        R.emplace_back(L.begin(), L.end());
    return R;
}

struct TClipCase
{
    const char* Name;
    std::vector<QPoint> In;
    TLines Out;
};

TEST(ChartClipper, YBand)
{
    const TClipCase Cases[] = {
        {"inside", {{0, 0}, {10, 100}, {20, 50}}, {{{0, 0}, {10, 100}, {20, 50}}}},
        {"leaves_below", {{0, 0}, {10, -2000}}, {{{0, 0}, {5, -1000}}}},
        {"leaves_above_and_comes_back",
         {{0, 2000}, {10, 4000}, {20, 2000}},
         {{{0, 2000}, {5, 3000}}, {{15, 3000}, {20, 2000}}}},
        {"same_side_outside", {{0, 5000}, {10, 6000}, {20, 7000}}, {}},
        {"enters", {{0, -3000}, {10, 0}}, {{{7, -1000}, {10, 0}}}},
        {"crosses_whole_band", {{0, -5000}, {90, 4000}}, {{{40, -1000}, {80, 3000}}}},
        {"single_point", {{3, 3}}, {}},
    };
    for (const TClipCase& T : Cases)
        EXPECT_EQ(Clipped(ClipPolylineY, T.In), T.Out) << T.Name;
}

TEST(ChartClipper, XYSquare)
{
    const TClipCase Cases[] = {
        {"inside", {{0, 0}, {100, 100}}, {{{0, 0}, {100, 100}}}},
        {"leaves_right", {{2000, 0}, {4000, 0}}, {{{2000, 0}, {3000, 0}}}},
        {"passes_through", {{-2000, 0}, {4000, 0}}, {{{-1000, 0}, {3000, 0}}}},
        {"wholly_outside", {{-2000, -2000}, {-3000, 5000}}, {}},
        {"out_and_back", {{0, 0}, {5000, 0}, {0, 100}}, {{{0, 0}, {3000, 0}}, {{3000, 40}, {0, 100}}}},
        {"corner", {{-2000, -2000}, {0, 0}}, {{{-1000, -1000}, {0, 0}}}},
    };
    for (const TClipCase& T : Cases)
        EXPECT_EQ(Clipped(ClipPolylineXY, T.In), T.Out) << T.Name;
}

TEST(ChartClipper, HugeCoordinatesStayInTheBand)
{
    std::vector<QPoint> In{{0, 1000000000}, {1, -1000000000}, {2, 500}, {3, 1000000000}};
    for (auto Clip : {ClipPolylineY, ClipPolylineXY})
        for (const auto& L : Clipped(Clip, In))
            for (QPoint P : L) {
                EXPECT_GE(P.y(), -1000);
                EXPECT_LE(P.y(), 3000);
            }
}
} // namespace
