#pragma once
// The real-time programming dialogs' rules: the events are read from the
// instrument one by one, repaired, edited as date, time or duration and
// written back as 7-byte BCD date-times.

#include "schedules/QKRealTimes.h"
#include "schedules/QKScheduleRules.h"
#include "schedules/QKScheduleVariants.h"

class TQKRealTimeRules : public TQKScheduleRules
{
  public:
    TQKRealTimeRules(TQKDevComp& Comp, const TRealTimeVariant& Variant, int RowCount);

    const TRealTimeVariant& Variant;
    const int RowCount;
    TQKRealTimes Times;

    // Reads every event; a schedule that had to be repaired is written back
    // at once, unless a row could not be read.
    void QueryAllPositions();
    // "Send to Instrument": refused while a row is unread or the first
    // event lies before the newest sample; true when sent.
    bool SendChecked();
    // Writes every event; true when every write was accepted.
    bool SendToUU();
    // The first event lies before the newest sample.
    bool Expired() const;

    // The editing moves of row index I (each ends repaired).
    void ChangeDate(int I, qint64 Day);
    void ChangeTime(int I, qint64 NewTime);
    void ChangeDuration(int I, qint64 Minutes);
    void CopyStep(int I);

    // Caption of row index I and whether it shows a state word.
    QString Caption(int I) const;
    bool HasState(int I) const;
    QString State(int I) const;

    QString ScheduleData(const QString& VarName, int RowNo) const override;
    QStringList ExportLines() const override;
    int ReportRows() const override { return Times.Count(); }

  private:
    bool IsEndRow(int I) const { return Variant.EndRow && I == RowCount - 1; }
    int FirstUnreadRow() const;
};

extern const QString EventExpiredText;
