#pragma once
// What differs between the data memories' read-outs.

#include <QtGlobal>

struct TQKMemoryVariant
{
    quint16 Type;
    bool HasDirectory;       // 133 only counts bytes
    bool HasRecording;       // 132, 133, 146
    bool WithCoefficients;   // 145, 146: headers carry the coefficients, logs rebuild the configuration
    bool LastMayPointAtUsed; // 146
};

// Null for a type that is no data memory.
const TQKMemoryVariant* FindMemoryVariant(quint16 Type);
