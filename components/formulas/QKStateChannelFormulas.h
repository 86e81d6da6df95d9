#pragma once
// Values of the channels whose data byte is an instrument state: the net or
// bottle release counter 104 and the bottom alarm 128. Neither is calibrated.

#include <cstdint>

// 128: a byte that is 1 on bottom contact, watched by the high alarm.
inline constexpr double kBottomAlarmFullScale = 1.0;
inline constexpr double kBottomAlarmDefaultAlarmHigh = 1.0;
inline constexpr bool kBottomAlarmDefaultDoAlarmHigh = true;
inline constexpr int kStateChannelDecimals = 0;

// 104: the current net or bottle position, stored as it is.
inline double TripCounterValue(std::uint8_t Position)
{
    return Position;
}

// 104: a release is sent only while a position is left.
inline bool CanTriggerAction(int TripPosition, int TripPositionCount)
{
    return TripPosition < TripPositionCount;
}

// 128: the bottom-contact byte, stored as it is.
inline double BottomAlarmValue(std::uint8_t Raw)
{
    return Raw;
}
