/*
 * Scales the counters and flow bytes of flow meters, and derives a ratio and a depth from other
 * channels, with 0 for a missing input. VolumeValue needs the factor that VolumeScaling settles
 * from the opening area.
 */
#include "formulas/QKFlowFormulas.h"

#include <cmath>

namespace {

constexpr int kCoarseVolumeDecimals = 0;
constexpr int kFineVolumeDecimals = 1;

} // namespace

TVolumeScaling VolumeScaling(float OpeningArea)
{
    if (OpeningArea >= kVolumeCoarseFromArea)
        return {kVolumeFactorCoarse, kCoarseVolumeDecimals, 0.0, kVolumeFullScaleCoarse};
    return {kVolumeFactorFine, kFineVolumeDecimals, 0.0, kVolumeFullScaleFine};
}

double VolumeValue(std::uint16_t Counter, float VolumeFactor)
{
    // The single 0.1 is slightly above 0.1 once widened, so counter 65000 gives about 6500.0001.
    return Counter * static_cast<double>(VolumeFactor);
}

double FlowOutValue(std::uint8_t Raw)
{
    return Raw * kFlowPerRawStep;
}

double FlowSpeedValue(std::optional<std::uint32_t> FlowRaw)
{
    return FlowRaw ? *FlowRaw * kFlowPerRawStep : 0.0;
}

double FlowRatioValue(TChannelInput Source, TChannelInput Divisor)
{
    if (!Source || !Divisor || *Source == 0.0 || *Divisor == 0.0)
        return 0.0;
    const double ratio = *Source / *Divisor * kPercent;
    // Catches a quotient that overflowed or is negligibly small; 3 and 4 pass with 75.
    if (!std::isfinite(ratio) || std::fabs(ratio) <= kFlowRatioNegligible)
        return 0.0;
    return ratio;
}

double LimnicDepthValue(TChannelInput Pressure)
{
    return Pressure ? ZeroUnlessFinite(*Pressure * MetresPerDbar) : 0.0;
}
