#pragma once
// The interval programming dialogs' rules: the start interval and one
// duration per row, read from the instrument, capped as typed and written
// back as hours (big-endian) and minutes.

#include "schedules/QKIntervalList.h"
#include "schedules/QKScheduleRules.h"
#include "schedules/QKScheduleVariants.h"

class TQKIntervalRules : public TQKScheduleRules
{
  public:
    TQKIntervalRules(TQKDevComp& Comp, const TIntervalVariant& Variant, int RowCount);

    const TIntervalVariant& Variant;
    const int RowCount;
    TQKIntervalList Intervals;

    // Reads every entry; a list with a 0:00 entry is written back at once,
    // unless an entry could not be read.
    void QueryAllPositions();
    // Entry I as typed, capped; false when entry I is not there to change.
    bool SetTyped(int I, quint16 Hours, quint8 Minutes);
    void CopyToFollowing(int I);
    // "Send to Instrument": refused while an entry is unread.
    bool SendChecked();
    bool SendToUU();

    // Row k's caption (k = 1 .. N) and state word; rows that have one.
    QString Caption(int Row) const;
    bool HasState(int Row) const;
    QString State(int Row) const;
    // The edit text of entry I, empty when it is not there.
    QString Text(int I) const;

    QString ScheduleData(const QString& VarName, int RowNo) const override;
    QStringList ExportLines() const override;
    int ReportRows() const override { return RowCount; }

  private:
    QString Describe(int I) const;
};
