#pragma once
// The messages of the device object's hidden window: custom event types with
// the numbers the program has always used.

#include <QEvent>

constexpr int WM_DEFERRED_START = 4711; // forms finish their start-up
constexpr int WM_PROCESS_DATA = 4712;
constexpr int WM_REQUEST_LOST_FRAME = 4713;
constexpr int WM_DATA_MISSING = 4714;
constexpr int WM_RECONNECT = 4715;
constexpr int WM_CHART_RESCALE = 4716;

inline QEvent::Type DeviceEventType(int Message)
{
    return static_cast<QEvent::Type>(Message);
}
