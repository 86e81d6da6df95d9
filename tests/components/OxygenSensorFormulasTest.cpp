#include "formulas/QKOxygenSensorFormulas.h"
#include "formulas/QKPhFormulas.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>

namespace {

const float kNaN = std::numeric_limits<float>::quiet_NaN();

TEST(OxyguardFormulas, LinearWithSaturationWindow)
{
    const std::array<float, 2> c{0.0f, 0.01f};
    EXPECT_NEAR(OxyguardValue(10000, c), 100.0, 1e-5);
    EXPECT_NEAR(OxyguardValue(65535, c), 655.35, 1e-4); // passes the window
    EXPECT_EQ(OxyguardValue(0, std::array<float, 2>{655.36f, 0.0f}), 0.0);
    EXPECT_EQ(OxyguardValue(0, std::array<float, 2>{-0.01f, 0.0f}), 0.0);
    EXPECT_EQ(OxyguardValue(0, std::array<float, 2>{kNaN, 0.0f}), 0.0);
}

TEST(OxyAmtFormulas, WaterVapourCompensation)
{
    // U = 0.2, ET = 1, air pressure 1 bar, no zero offset, slope 1, at 20 °C
    // where the water vapour pressure is 0.0230743 bar.
    const std::array<float, 9> c{0.2f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 1.0f};
    EXPECT_NEAR(WaterVapourPressureBar(20.0), 0.0230743, 1e-7);
    EXPECT_NEAR(OxyAmtValue(0, c, 20.0), 97.720216, 1e-5);
    EXPECT_EQ(OxyAmtValue(0, c, std::nullopt), 0.0);
    EXPECT_EQ(OxyAmtValue(0, std::array<float, 9>{}, 20.0), 0.0);
    EXPECT_EQ(WaterVapourPressureBar(-273.15), 0.0);
    EXPECT_EQ(WaterVapourPressureBar(std::nan("")), 0.0);
}

TEST(OxyAmtFormulas, PressureCompensation)
{
    const std::array<float, 4> c{50.0f, 0.0f, 0.0f, 2.0f};
    EXPECT_DOUBLE_EQ(OxyAmtPressureValue(0, c, 0.0, 0.0), 100.0); // factor e^0 = 1
    EXPECT_NEAR(OxyAmtPressureValue(0, c, 10.0, 1000.0), 83.945702, 1e-5);
    EXPECT_EQ(OxyAmtPressureValue(0, c, std::nullopt, 0.0), 0.0);
    EXPECT_EQ(OxyAmtPressureValue(0, c, 0.0, std::nullopt), 0.0);
    EXPECT_EQ(OxyAmtPressureValue(0, std::array<float, 4>{}, 10.0, 10.0), 0.0);
    // e^(0.000115 D) beyond the double range.
    EXPECT_EQ(OxyAmtPressureValue(0, c, 0.0, 1e7), 0.0);
}

TEST(PhFormulas, TemperatureCompensatedSlope)
{
    const std::array<float, 4> c{0.0f, 1.0f, 0.0f, 59.16f};
    EXPECT_NEAR(PhTemperatureFactor(25.0), 0.98317563, 1e-8);
    EXPECT_DOUBLE_EQ(PhValue(0, c, 25.0).Value, 7.0);
    EXPECT_NEAR(PhValue(100, c, 25.0).Value, 8.6618925, 1e-6);
    EXPECT_DOUBLE_EQ(PhValue(100, c, 25.0).ElectrodeVoltage, 100.0);
}

TEST(PhFormulas, GuardsGiveZeroButKeepTheVoltage)
{
    // U = -500 is below C2 - 7 C3 / k: negative pH stored as 0.
    const TPhResult negative = PhValue(0, std::array<float, 4>{-500.0f, 1.0f, 0.0f, 59.16f}, 25.0);
    EXPECT_EQ(negative.Value, 0.0);
    EXPECT_DOUBLE_EQ(negative.ElectrodeVoltage, -500.0);
    for (float slope : {0.0f, -1.0f, kNaN})
        EXPECT_EQ(PhValue(100, std::array<float, 4>{0.0f, 1.0f, 0.0f, slope}, 25.0).Value, 0.0) << slope;
    const TPhResult noTemperature =
        PhValue(100, std::array<float, 4>{0.0f, 1.0f, 0.0f, 59.16f}, std::nullopt);
    EXPECT_EQ(noTemperature.Value, 0.0);
    EXPECT_DOUBLE_EQ(noTemperature.ElectrodeVoltage, 100.0);
}

// Coefficients with S = R1, X = R2 and T = X.
std::array<float, 17> Oxygen144Coefs()
{
    std::array<float, 17> c{};
    c[1] = 1.0f;  // S = R1
    c[3] = 1.0f;  // X = R2
    c[14] = 1.0f; // T = X
    c[4] = 1.0f;  // K1 = 1
    c[9] = 1.0f;  // K2 = 1
    c[11] = 10.0f;
    c[10] = 5.0f; // V = 2 x 10 + 5 = 25
    c[12] = 1.0f; // pressure term
    return c;
}

TEST(Oxygen144Formulas, ValueAndIntermediateResults)
{
    const auto c = Oxygen144Coefs();
    const TOxygenSensorResult r = Oxygen144Value(300, 20, c, 100.0);
    EXPECT_DOUBLE_EQ(r.S, 300.0);
    EXPECT_DOUBLE_EQ(r.X, 20.0);
    EXPECT_DOUBLE_EQ(r.T, 20.0);
    EXPECT_DOUBLE_EQ(r.Value, 50.0); // (1 + 0.01 x 100) x 25
    EXPECT_DOUBLE_EQ(Oxygen144Value(300, 20, c, std::nullopt).Value, 25.0);
    EXPECT_DOUBLE_EQ(Oxygen144Temperature(20, c), 20.0);
}

TEST(Oxygen144Formulas, DivisionGuardsAndWindow)
{
    EXPECT_EQ(Oxygen144Value(1000, 1000, std::array<float, 17>{}, 0.0).Value, 0.0); // K1 = 0
    auto c = Oxygen144Coefs();
    c[9] = 0.0f; // K2 = 0 at T = 0 with c6..c8 = 0
    EXPECT_EQ(Oxygen144Value(300, 20, c, 0.0).Value, 0.0);
    c = Oxygen144Coefs();
    c[10] = 700.0f; // above 655.35
    EXPECT_EQ(Oxygen144Value(300, 20, c, 0.0).Value, 0.0);
    c = Oxygen144Coefs();
    c[10] = -100.0f; // below 0
    EXPECT_EQ(Oxygen144Value(300, 20, c, 0.0).Value, 0.0);
}

TEST(Oxygen154Formulas, ValueAndGuards)
{
    std::array<float, 16> c{};
    c[1] = 1.0f;  // S = R1
    c[3] = 1.0f;  // X = R2
    c[13] = 1.0f; // T = X
    c[4] = 10.0f;
    c[5] = 100.0f;
    c[11] = 1.0f;
    c[8] = 2.0f;
    // K1 = 1, K2 = S = 50: V = 10 + 2 = 12; (1 + 0.01 x 50 x 2) x 12 = 24
    const TOxygenSensorResult r = Oxygen154Value(50, 30, c, 50.0);
    EXPECT_DOUBLE_EQ(r.Value, 24.0);
    EXPECT_DOUBLE_EQ(r.T, 30.0);
    EXPECT_DOUBLE_EQ(Oxygen154Temperature(30, c), 30.0);
    EXPECT_EQ(Oxygen154Value(0, 30, c, 50.0).Value, 0.0);  // K2 = 0
    c[7] = 1.0f;                                           // K1 = T - 24
    EXPECT_EQ(Oxygen154Value(50, 24, c, 50.0).Value, 0.0); // K1 = 0
}

TEST(Oxygen164Formulas, MagnusWaterVapour)
{
    std::array<float, 11> c{};
    c[1] = 1.0f; // S = R1
    c[3] = 1.0f; // X = R2
    c[5] = 1.0f; // T = X
    c[7] = 1.0f;
    c[8] = 1.0f; // Y = S
    c[10] = 1013.25f;
    const TOxygenSensorResult r = Oxygen164Value(200, 20, c, 0.0);
    EXPECT_DOUBLE_EQ(r.T, 20.0);
    EXPECT_NEAR(r.Value, 96.43709, 1e-5);
    EXPECT_EQ(Oxygen164Value(200, 20, std::array<float, 11>{}, 0.0).Value, 0.0);
    // A sensor temperature whose Magnus exponent overflows stores 0.
    c[4] = -243.2f; // T = X - 243.2 just below the pole at -243.12
    EXPECT_EQ(Oxygen164Value(200, 0, c, 0.0).Value, 0.0);
}

} // namespace
