#pragma once
// What the programming dialogs ask of the device object beyond the
// components' context: the names their files are made from and the schedule
// report. The object that implements the device context implements this
// too; the dialogs find it with a dynamic_cast.

#include <QString>
#include <QStringList>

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
    // Prepares and previews the schedule report with RowCount rows (nothing
    // without its template).
    virtual void PrintSchedule(int RowCount) = 0;
    // The name proposed for a list export.
    virtual QString ListFileProposal() const = 0;
    // The list, one line each, CR LF ended; false when it cannot be written
    // (the operator is told).
    virtual bool SaveListToFile(const QStringList& Lines, const QString& FileName) = 0;
};
