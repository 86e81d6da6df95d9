/*
 * Turns a raw electrode word into a voltage and then, with the sample's temperature, into a pH;
 * the voltage is filled in even when no pH can be computed.
 */
#include "formulas/QKPhFormulas.h"

#include "formulas/QKOxygenSensorFormulas.h"

double PhTemperatureFactor(double T)
{
    return kPhTempA * T * T + kPhTempB * T + kPhTempC;
}

TPhResult PhValue(std::uint16_t Raw, TCoefficients C, TChannelInput T)
{
    TPhResult r;
    r.ElectrodeVoltage = ElectrodeSignal(Raw, C);
    const double slope = Coef(C, 3);
    if (!(slope > 0.0) || !T)
        return r;
    const double v = (r.ElectrodeVoltage - Coef(C, 2)) * PhTemperatureFactor(*T) / slope + kPhNeutral;
    r.Value = v >= 0.0 && std::isfinite(v) ? v : 0.0;
    return r;
}
