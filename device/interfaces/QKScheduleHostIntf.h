#pragma once
// What the programming dialogs ask of the device object beyond the
// components' context: the names their files are made from and the schedule
// report. The object that implements the device context implements this
// too; the dialogs find it with a dynamic_cast.

#include <QString>

class TQKScheduleHostIntf
{
  public:
    virtual ~TQKScheduleHostIntf() = default;
    // The folder of the current log, ending in "/".
    virtual QString LogFolder() const = 0;
    // The current log's name without extension; empty when none is open.
    virtual QString LogFileName() const = 0;
    virtual QString DeviceName() const = 0;
    // The long name of the device type.
    virtual QString DeviceLongName() const = 0;
    // Prepares and previews the schedule report with RowCount rows; false
    // when there is nothing to print it with.
    virtual bool PrintSchedule(int RowCount) = 0;
};
