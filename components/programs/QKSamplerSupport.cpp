/*
 * Reads number format and full scale from a pressure link, falling back to two decimals and 0.0
 * when the link is null or not a monitoring channel.
 */
#include "programs/QKSamplerSupport.h"

#include "comp/QKDevCompMonitoring.h"
#include "core/QKChannelFormats.h"

namespace {
constexpr int DecimalsWithoutPressure = 2;
} // namespace

QString PressureFormatOf(const TQKDevComp* Pressure)
{
    const auto* P = dynamic_cast<const TQKDevCompMonitoring*>(Pressure);
    return DecimalFormat(P ? P->Decimals : DecimalsWithoutPressure);
}

double PressureFullScaleOf(const TQKDevComp* Pressure)
{
    const auto* P = dynamic_cast<const TQKDevCompMonitoring*>(Pressure);
    return P ? P->FullScale[0] : 0.0;
}
