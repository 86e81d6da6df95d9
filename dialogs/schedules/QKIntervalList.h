#pragma once
// The intervals of an interval schedule as read from the instrument, edited
// and written back: entry 0 is the start interval, entry k the duration
// between release k and k+1. On the wire an entry is three bytes, the hours
// big-endian, then the minutes.

#include <QByteArray>
#include <QtGlobal>
#include <vector>

struct TIntervalEntry
{
    quint16 Hours = 0;
    quint8 Minutes = 0;
    // False when the instrument's reply for this row was missing or short.
    bool Read = true;
};

class TQKIntervalList
{
  public:
    void Clear() { FItems.clear(); }
    int Count() const { return static_cast<int>(FItems.size()); }
    // Throws std::out_of_range outside 0 .. Count-1.
    TIntervalEntry& GetItem(int Index) { return FItems.at(Index); }
    const TIntervalEntry& GetItem(int Index) const { return FItems.at(Index); }
    bool AllRead() const;

    // Appends the entry whose hours start at Pos+1; a reply too short for it
    // appends an unread entry. Returns the new index.
    int AddFromBytes(const QByteArray& Data, int Pos);
    int AddUnread();
    // Turns every read 0:00 into 0:01; true when nothing had to change.
    bool Validate();
    // Every later read entry becomes equal to entry Index.
    void CopyToFollowing(int Index);

    // What the dialogs store of a typed interval: 0:00 becomes 0:01, hours
    // above HoursCap the cap, minutes above 59 become 59.
    static TIntervalEntry Capped(quint16 Hours, quint8 Minutes, quint16 HoursCap);
    // The 3 bytes of an entry on the wire.
    static QByteArray ToBytes(const TIntervalEntry& E);

  private:
    std::vector<TIntervalEntry> FItems;
};
