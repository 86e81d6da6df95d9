#pragma once
// The alarm window as the device sees it: one line per alarm, the newest
// marked, with the alarm sound.

#include <QString>

class TQKAlarmWindowIntf
{
  public:
    virtual ~TQKAlarmWindowIntf() = default;
    // Plays the alarm sound, appends Text as the newest line and shows the window.
    virtual void Alarm(const QString& Text) = 0;
    // Hides the window and empties its list (a new session starts without alarms).
    virtual void ClearAlarms() = 0;
};
