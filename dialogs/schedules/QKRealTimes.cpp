/*
 * Turns BCD date-times into minute counts and keeps the read entries in order, each at most
 * LongestStep after the one before. MoveFrom and ApplyStepFrom only shift Times and leave it to
 * Validate to repair the order and refill Step, MinTime and MaxTime, which mean nothing in a newly
 * added entry until Validate has run. Unread entries hold their index but take no part in the
 * arithmetic.
 */
#include "schedules/QKRealTimes.h"

#include <algorithm>

namespace {
constexpr int BcdDateLength = 7;

int BcdValue(quint8 B)
{
    return (B >> 4) * 10 + (B & 0x0F);
}
} // namespace

bool TQKRealTimes::AllRead() const
{
    return std::all_of(FItems.begin(), FItems.end(), [](const TRealTime& E) { return E.Read; });
}

int TQKRealTimes::AddFromBCD(const QByteArray& Data, int Pos)
{
    // Pos counts from 1: at Pos 1 a reply of 7 bytes is just long enough (1 + 7 - 1).
    if (Pos < 1 || Data.size() < Pos + BcdDateLength - 1)
        return AddUnread();
    const int Minutes = BcdValue(GetByte(Data, Pos + 1));
    const int Hours = BcdValue(GetByte(Data, Pos + 2));
    const int Day = BcdValue(GetByte(Data, Pos + 3));
    const int Month = BcdValue(GetByte(Data, Pos + 4));
    // The low pair of the year comes first: 0x24, 0x20 gives 24 + 100 * 20 = 2024.
    const int Year = BcdValue(GetByte(Data, Pos + 5)) + 100 * BcdValue(GetByte(Data, Pos + 6));
    const qint64 TimeOfDay = (Hours <= 23 && Minutes <= 59) ? Hours * 60 + Minutes : 0;
    TDateTime Date = 0;
    const bool DateValid = Year >= 1 && Year <= 9999 && TryEncodeDate(Year, Month, Day, Date);
    TRealTime E;
    // An impossible date becomes EarliestEvent but keeps its time of day, and the entry still
    // counts as read.
    E.Time = (DateValid ? static_cast<qint64>(Date) * MinutesPerDay : EarliestEvent) + TimeOfDay;
    FItems.push_back(E);
    return Count() - 1;
}

int TQKRealTimes::AddUnread()
{
    TRealTime E;
    E.Read = false;
    FItems.push_back(E);
    return Count() - 1;
}

std::vector<int> TQKRealTimes::ReadIndexes() const
{
    std::vector<int> R;
    for (int I = 0; I < Count(); ++I)
        if (FItems[I].Read)
            R.push_back(I);
    return R;
}

bool TQKRealTimes::RepairStep(int A, int B)
{
    TRealTime& E = FItems[A];
    TRealTime& Next = FItems[B];
    // Only B moves, as A is already settled when Validate works from front to back. A at 1000 and
    // B at 900 puts B at 1000 with a step of 0.
    const qint64 D = Next.Time - E.Time;
    if (D < 0) {
        Next.Time = E.Time;
        E.Step = 0;
        return false;
    }
    if (D > LongestStep) {
        Next.Time = E.Time + LongestStep;
        E.Step = LongestStep;
        return false;
    }
    E.Step = D;
    return true;
}

void TQKRealTimes::SetMoveWindow(int I, int Previous)
{
    TRealTime& E = FItems[I];
    const TRealTime& P = FItems[Previous];
    // Not before the predecessor's date, nor on it when it would then lie before it.
    E.MinTime = MinuteOfDay(E.Time) >= MinuteOfDay(P.Time) ? P.Time : P.Time + MinutesPerDay;
    // The latest date is cut at 2099-12-31; that alone changes no event.
    E.MaxTime = std::min(P.Time + LongestMove, LatestEvent);
}

bool TQKRealTimes::Validate()
{
    const std::vector<int> R = ReadIndexes();
    if (R.empty())
        return true;
    bool Result = true;
    TRealTime& First = FItems[R.front()];
    if (First.Time < EarliestEvent) {
        First.Time = EarliestEvent;
        Result = false;
    }
    First.Step = 0;
    First.MinTime = EarliestEvent;
    First.MaxTime = LatestEvent;
    if (R.size() < 2)
        return Result;

    // The call stands before && so that the repair runs even when Result is already false.
    Result = RepairStep(R[0], R[1]) && Result;
    // The latest start at which the whole schedule still ends by 2099-12-31.
    First.MaxTime = LatestEvent - (FItems[R.back()].Time - First.Time);
    const size_t Last = R.size() - 1;
    for (size_t J = 1; J < Last; ++J) {
        Result = RepairStep(R[J], R[J + 1]) && Result;
        SetMoveWindow(R[J], R[J - 1]);
    }
    FItems[R[Last]].Step = 0;
    SetMoveWindow(R[Last], R[Last - 1]);
    return Result;
}

void TQKRealTimes::MoveFrom(int Index, qint64 NewTime)
{
    if (!GetItem(Index).Read)
        return;
    // Taken before the loop, which overwrites this entry's own Time.
    const qint64 Delta = NewTime - FItems[Index].Time;
    for (int K = Count() - 1; K >= Index; --K) {
        TRealTime& E = FItems[K];
        if (E.Read)
            E.Time = std::min(E.Time + Delta, LatestEvent);
    }
    // Also pulls the entry up to its predecessor's Time when NewTime lies before it.
    Validate();
}

void TQKRealTimes::ApplyStepFrom(int Index)
{
    const std::vector<int> R = ReadIndexes();
    const auto At = std::find(R.begin(), R.end(), Index);
    if (At == R.end())
        return;
    const size_t J = static_cast<size_t>(At - R.begin());
    if (J + 1 < R.size()) {
        const qint64 S = FItems[Index].Step;
        qint64 T = FItems[R[J + 1]].Time;
        // N - K counts the entries from K to the end: of 5, K = 3 and K = 4 are clipped to
        // LatestEvent - 2 and - 1.
        const qint64 N = static_cast<qint64>(R.size());
        for (size_t K = J + 2; K < R.size(); ++K) {
            T += S;
            // Clipped entries end one minute apart, the last at 2099-12-30 23:59.
            if (T > LatestEvent)
                T = LatestEvent - (N - static_cast<qint64>(K));
            FItems[R[K]].Time = T;
        }
    }
    Validate();
}
