#pragma once
// Values of the flow meters: the volume channels 107, 108, 134 and 136, the
// flow-out channel 109 and the computed flow, flow-ratio and limnic-depth
// channels 32771, 32772, 32779, 32780, 32781 and 32788.

#include "comp/QKCompTypeFacts.h"
#include "core/QKUnits.h"
#include "formulas/QKChannelMath.h"

#include <cstdint>
#include <optional>

inline constexpr int kVolumeCoefCount = CoefficientTotalOf(107); // C0: opening area of the net in m²
// From this opening area on the counter counts whole m³, below it tenths.
inline constexpr double kVolumeCoarseFromArea = 0.25;
inline constexpr float kVolumeFactorCoarse = 1.0f;
inline constexpr float kVolumeFactorFine = 0.1f;
inline constexpr double kVolumeFullScaleCoarse = 65000.0;
inline constexpr double kVolumeFullScaleFine = 6500.0;
// Raw flow bytes count tenths of m/s (109 and the computed flow channels).
inline constexpr double kFlowPerRawStep = 0.1;
inline constexpr double kFlowFullScale = 9.9; // 109, 32771, 32780, 32781
inline constexpr int kFlowDefaultDecimals = 1;
inline constexpr double kFlowRatioFullScale = 200.0; // 32772, %
inline constexpr int kFlowRatioDefaultDecimals = 2;
// A ratio whose magnitude does not exceed this is stored as 0.
inline constexpr double kFlowRatioNegligible = 1e-12;
inline constexpr double kPercent = 100.0;

// Scaling of a volume channel, settled by its coefficient 0.
struct TVolumeScaling
{
    float VolumeFactor = 0.0f; // m³ per counter step
    int DefaultDecimals = 0;
    double RangeMin = 0.0;
    double FullScale = 0.0;
};

// Area >= 0.25: factor 1.0, 0 decimals, 0 .. 65000; otherwise (NaN included)
// factor 0.1 (single), 1 decimal, 0 .. 6500.
TVolumeScaling VolumeScaling(float OpeningArea);

// 107, 108, 134, 136: counter x VolumeFactor; no range check.
double VolumeValue(std::uint16_t Counter, float VolumeFactor);

// 109: raw byte x 0.1 m/s; no range check.
double FlowOutValue(std::uint8_t Raw);

// 32771 (its own copy of the flow byte), 32780, 32781 (the source volume
// channel's Raw1 of the same sample): raw x 0.1 m/s, not clamped; a missing
// source gives 0.
double FlowSpeedValue(std::optional<std::uint32_t> FlowRaw);

// 32772: a / b x 100 when both are non-zero, else 0; a magnitude up to 1e-12
// (and a non-finite result) is stored as 0; a missing input gives 0.
double FlowRatioValue(TChannelInput Source, TChannelInput Divisor);

// 32779, 32788: pressure x 1.019716 m/dbar; a missing pressure gives 0.
double LimnicDepthValue(TChannelInput Pressure);
