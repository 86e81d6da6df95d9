#pragma once
// No demo simulation has volume or flow channels: a net sampler with flow
// meters of each kind (two volume counters, a volume channel with its flow
// byte, the flow out) beside its pressure and net counter, written as a
// simulation file into a data folder.

#include "sim/QKSimInstrumentFile.h"

#include <QString>

inline constexpr char FlowMetersSimulation[] = "TRV XL 2202";

inline bool WriteFlowMetersSimulation(const QString& DataFolder)
{
    using namespace QKSimInfo;
    const quint8 P = FirstDataPos;
    const TQKSimInstrument Instrument{2,
                                      2202,
                                      {{106, true, Pressure106(P)},
                                       {134, true, Byte(P + 4) + Byte(P + 5)},
                                       {136, true, Byte(P + 7) + Byte(P + 8)},
                                       {107, true, Byte(P + 10) + Byte(P + 11)},
                                       {109, true, Byte(P + 13)},
                                       {104, true, Byte(P + 14) + Byte(4)}}};
    // A fixed start, as the shipped ones have.
    const TDateTime Start = EncodeDate(2026, 1, 5) + EncodeTime(10, 0, 0, 0);
    return WriteSimInstrumentFile(DataFolder, Instrument, Start).Ok;
}
