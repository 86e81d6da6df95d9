#include "schedules/QKIntervalList.h"

#include "core/QKFunctions.h"

#include <algorithm>

namespace {
constexpr int EntryLength = 3;
constexpr quint8 MaxMinutes = 59;
} // namespace

bool TQKIntervalList::AllRead() const
{
    return std::all_of(FItems.begin(), FItems.end(), [](const TIntervalEntry& E) { return E.Read; });
}

int TQKIntervalList::AddFromBytes(const QByteArray& Data, int Pos)
{
    if (Pos < 0 || Data.size() < Pos + EntryLength)
        return AddUnread();
    TIntervalEntry E;
    E.Hours = GetWordBE(Data, Pos + 1);
    E.Minutes = GetByte(Data, Pos + 3);
    FItems.push_back(E);
    return Count() - 1;
}

int TQKIntervalList::AddUnread()
{
    TIntervalEntry E;
    E.Read = false;
    FItems.push_back(E);
    return Count() - 1;
}

bool TQKIntervalList::Validate()
{
    bool Result = true;
    for (TIntervalEntry& E : FItems) {
        if (E.Read && E.Hours == 0 && E.Minutes == 0) {
            E.Minutes = 1;
            Result = false;
        }
    }
    return Result;
}

void TQKIntervalList::CopyToFollowing(int Index)
{
    const TIntervalEntry Source = GetItem(Index);
    if (!Source.Read)
        return;
    for (int K = Index + 1; K < Count(); ++K) {
        if (FItems[K].Read)
            FItems[K] = Source;
    }
}

TIntervalEntry TQKIntervalList::Capped(quint16 Hours, quint8 Minutes, quint16 HoursCap)
{
    TIntervalEntry E;
    if (Hours == 0 && Minutes == 0) {
        E.Minutes = 1;
        return E;
    }
    E.Hours = std::min(Hours, HoursCap);
    E.Minutes = std::min(Minutes, MaxMinutes);
    return E;
}

QByteArray TQKIntervalList::ToBytes(const TIntervalEntry& E)
{
    return WordToBE(E.Hours) + char(E.Minutes);
}
