#pragma once
// The events of a real-time schedule as read from the instrument, edited and
// written back: one entry per row, the index being the instrument's parameter
// index. The list repairs what the dialogs must not send and implements the
// two editing moves; it knows nothing of controls or commands.

#include "schedules/QKScheduleMinutes.h"

#include <QByteArray>
#include <vector>

// All times in minutes since 1899-12-30.
struct TRealTime
{
    qint64 Time = 0;
    // Time of the next entry minus this Time; 0 for the last entry.
    qint64 Step = 0;
    // The window of dates the event may be moved to.
    qint64 MinTime = 0;
    qint64 MaxTime = 0;
    // False when the instrument's reply for this row was missing or short:
    // the row keeps its place and the schedule must not be written back.
    bool Read = true;
};

class TQKRealTimes
{
  public:
    void Clear() { FItems.clear(); }
    int Count() const { return static_cast<int>(FItems.size()); }
    // Throws std::out_of_range outside 0 .. Count-1.
    TRealTime& GetItem(int Index) { return FItems.at(Index); }
    const TRealTime& GetItem(int Index) const { return FItems.at(Index); }
    bool AllRead() const;

    // Appends the 7-byte BCD date-time at Pos (seconds ignored); a reply too
    // short for it appends an unread entry. Returns the new index.
    int AddFromBCD(const QByteArray& Data, int Pos);
    int AddUnread();

    // Repairs the read entries (unread ones are skipped, nothing shifts) and
    // fills Step, MinTime and MaxTime; true when no Time had to change.
    bool Validate();
    // Moves entry Index to NewTime and every later entry by the same amount.
    void MoveFrom(int Index, qint64 NewTime);
    // Every entry after Index+1 gets the Step of entry Index.
    void ApplyStepFrom(int Index);

  private:
    std::vector<int> ReadIndexes() const;
    // Step of entry A towards B, moving B into 0 .. LongestStep after A;
    // false when B had to move.
    bool RepairStep(int A, int B);
    void SetMoveWindow(int I, int Previous);

    std::vector<TRealTime> FItems;
};
