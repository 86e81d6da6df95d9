#pragma once
// One decoded operation protocol of the sampler protocol memories, as the
// protocol dialogs keep it and the protocol reports print it. Times are
// date-times; depths and pressures as the instrument stores them (dbar).

#include "core/QKFunctions.h"

#include <QString>

struct TQKProtocolText
{
    QString Person;
    QString Line1, Line2, Line3, Line4, Line5;
};

struct P140Row : TQKProtocolText
{
    TDateTime StartTime = 0, EndTime = 0;
    float AirPressure = 0, ZeroOffset = 0, StartDepth = 0, EndDepth = 0, MaxDepth = 0;
    quint8 Flags = 0, Mode = 0;
};

struct P155Row : P140Row
{
    float StartDepthActual = 0, EndDepthActual = 0;
    TDateTime StartTimeNominal = 0, StartTimeActual = 0, RuntimeNominal = 0, RuntimeActual = 0;
    quint8 Filling = 0;
};

struct P156Row : TQKProtocolText
{
    TDateTime Date = 0, ProgStart = 0, ProgEnd = 0;
    float InjectionRatio = 0, UnnamedSingle = 0, FlushStartPressure = 0;
    TDateTime FlushStartTimeNominal = 0, FlushStartTimeActual = 0;
    float FlushEndPressure = 0;
    TDateTime FlushEndTime = 0;
    float InjectionPressureNominal = 0, InjectionPressureActual = 0;
    TDateTime InjectionTimeNominal = 0, InjectionTimeActual = 0;
    float MaxPressure = 0;
    quint8 State = 0, Mode = 0;
};
