#pragma once
// The simulated instrument's settings as they are when the simulator is
// created: coefficients, schedules, sampler settings and program parameters.

#include "core/QKFunctions.h"

#include <array>
#include <map>
#include <vector>

constexpr int SimScheduleEntries = 25;
constexpr int SimSamplerSettings = 13;

enum class TQKSimScheduleKind { None, DateTime, Pressure, WordByte };

// Which kind of schedule a type keeps.
TQKSimScheduleKind SimScheduleKind(quint16 Type);

// The coefficients every measured type starts with, by type.
std::map<quint16, std::vector<float>> SimDefaultCoefficients();

std::array<float, SimSamplerSettings> SimDefaultSamplerSettings();

struct TQKSimScheduleEntry
{
    TDateTime Time = 0;
    float Pressure = 0;
    quint16 Word = 0;
    quint8 Byte = 0;
};
using TQKSimSchedule = std::array<TQKSimScheduleEntry, SimScheduleEntries>;

// The default schedule of a type that keeps one.
TQKSimSchedule SimDefaultSchedule(quint16 Type);
