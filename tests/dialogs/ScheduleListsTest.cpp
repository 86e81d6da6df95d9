#include "schedules/QKIntervalList.h"
#include "schedules/QKRealTimes.h"

#include <gtest/gtest.h>

namespace {

qint64 At(int Year, int Month, int Day, int Hour = 0, int Minute = 0)
{
    return static_cast<qint64>(EncodeDate(Year, Month, Day)) * MinutesPerDay + Hour * 60 + Minute;
}

// A reply of the real-time read: address, reply code, index, then the BCD
// seconds, minutes, hours, day, month, year, century.
QByteArray BcdReply(const QByteArray& SevenBytes)
{
    return QByteArray::fromHex("0077") + char(0x0A) + char(0) + SevenBytes;
}

TQKRealTimes ListOf(std::initializer_list<qint64> Times)
{
    TQKRealTimes L;
    for (qint64 T : Times) {
        L.AddUnread();
        L.GetItem(L.Count() - 1) = TRealTime{T, 0, 0, 0, true};
    }
    return L;
}

std::vector<qint64> TimesOf(const TQKRealTimes& L)
{
    std::vector<qint64> R;
    for (int I = 0; I < L.Count(); ++I)
        R.push_back(L.GetItem(I).Time);
    return R;
}

struct TBcdCase
{
    const char* Name;
    QByteArray Bytes;
    qint64 Expected;
};

TEST(RealTimesTest, DecodesTheInstrumentsBcdTimes)
{
    const TBcdCase Cases[] = {
        {"valid", QByteArray::fromHex("59051314122620"), At(2026, 12, 14, 13, 5)},
        {"date bytes all zero", QByteArray::fromHex("00301700000000"), At(2000, 1, 1, 17, 30)},
        {"hour 24", QByteArray::fromHex("00302414122620"), At(2026, 12, 14)},
        {"minute 60", QByteArray::fromHex("00601014122620"), At(2026, 12, 14)},
        {"30 February", QByteArray::fromHex("00151030022620"), At(2000, 1, 1, 10, 15)},
        {"nibbles above 9", QByteArray::fromHex("00000001FFFFFF"), At(2000, 1, 1)},
    };
    for (const TBcdCase& C : Cases) {
        TQKRealTimes L;
        EXPECT_EQ(L.AddFromBCD(BcdReply(C.Bytes), 5), 0) << C.Name;
        EXPECT_TRUE(L.GetItem(0).Read) << C.Name;
        EXPECT_EQ(L.GetItem(0).Time, C.Expected) << C.Name;
        EXPECT_EQ(L.GetItem(0).Step, 0) << C.Name;
    }
}

TEST(RealTimesTest, AShortReplyKeepsItsRowAsNotRead)
{
    TQKRealTimes L;
    L.AddFromBCD(BcdReply(QByteArray::fromHex("00301712")), 5);
    L.AddFromBCD(QByteArray(), 5);
    L.AddFromBCD(BcdReply(QByteArray::fromHex("00301714122620")), 5);
    ASSERT_EQ(L.Count(), 3);
    EXPECT_FALSE(L.GetItem(0).Read);
    EXPECT_FALSE(L.GetItem(1).Read);
    EXPECT_TRUE(L.GetItem(2).Read);
    EXPECT_FALSE(L.AllRead());
    EXPECT_THROW(L.GetItem(3), std::out_of_range);
}

struct TValidateCase
{
    const char* Name;
    std::vector<qint64> In;
    std::vector<qint64> Out;
    bool Result;
};

TEST(RealTimesTest, ValidateRepairsOrderRangeAndSteps)
{
    const qint64 T0 = At(2026, 3, 1, 12, 0);
    const TValidateCase Cases[] = {
        {"in order", {T0, T0 + 90, T0 + 2 * MinutesPerDay}, {T0, T0 + 90, T0 + 2 * MinutesPerDay}, true},
        {"400 days apart", {T0, T0 + 400 * MinutesPerDay}, {T0, T0 + LongestStep}, false},
        {"365 days apart", {T0, T0 + 365 * MinutesPerDay}, {T0, T0 + LongestStep}, false},
        {"longest step", {T0, T0 + LongestStep}, {T0, T0 + LongestStep}, true},
        {"earlier than predecessor", {T0, T0 - 60, T0 + 30}, {T0, T0, T0 + 30}, false},
        {"repair runs on", {T0, T0 - 60, T0 - 120}, {T0, T0, T0}, false},
        {"before 2000", {At(1999, 5, 1), At(2001, 1, 1)}, {EarliestEvent, At(2000, 12, 30, 23, 59)}, false},
        {"beyond 2099 stays", {At(2100, 1, 5), At(2100, 1, 6)}, {At(2100, 1, 5), At(2100, 1, 6)}, true},
        {"near the end", {At(2099, 6, 1), At(2099, 7, 1)}, {At(2099, 6, 1), At(2099, 7, 1)}, true},
        {"one entry", {At(1990, 1, 1)}, {EarliestEvent}, false},
        {"empty", {}, {}, true},
    };
    for (const TValidateCase& C : Cases) {
        TQKRealTimes L;
        for (qint64 T : C.In) {
            L.AddUnread();
            L.GetItem(L.Count() - 1) = TRealTime{T, 0, 0, 0, true};
        }
        EXPECT_EQ(L.Validate(), C.Result) << C.Name;
        EXPECT_EQ(TimesOf(L), C.Out) << C.Name;
        for (int I = 0; I + 1 < L.Count(); ++I) {
            EXPECT_EQ(L.GetItem(I).Step, L.GetItem(I + 1).Time - L.GetItem(I).Time) << C.Name;
            EXPECT_GE(L.GetItem(I).Step, 0) << C.Name;
            EXPECT_LE(L.GetItem(I).Step, LongestStep) << C.Name;
        }
        if (L.Count() > 0)
            EXPECT_EQ(L.GetItem(L.Count() - 1).Step, 0) << C.Name;
    }
}

TEST(RealTimesTest, MoveWindowFollowsThePredecessor)
{
    const qint64 T0 = At(2026, 3, 1, 12, 0);
    TQKRealTimes L = ListOf({T0, T0 + MinutesPerDay - 60, T0 + 3 * MinutesPerDay});
    EXPECT_TRUE(L.Validate());
    EXPECT_EQ(L.GetItem(0).MinTime, EarliestEvent);
    EXPECT_EQ(L.GetItem(0).MaxTime, LatestEvent - 3 * MinutesPerDay);
    // 11:00 is earlier in the day than the predecessor's 12:00: not on its date.
    EXPECT_EQ(DayStart(L.GetItem(1).MinTime), At(2026, 3, 2));
    EXPECT_EQ(L.GetItem(1).MaxTime, T0 + LongestMove);
    EXPECT_EQ(L.GetItem(2).MinTime, L.GetItem(1).Time);

    // Capping only the latest date repairs nothing.
    TQKRealTimes Late = ListOf({At(2099, 3, 1), At(2099, 4, 1), At(2099, 5, 1)});
    EXPECT_TRUE(Late.Validate());
    EXPECT_EQ(Late.GetItem(1).MaxTime, LatestEvent);
    EXPECT_EQ(Late.GetItem(2).MaxTime, LatestEvent);
}

TEST(RealTimesTest, UnreadRowsKeepTheirPlaceAndAreSkipped)
{
    const qint64 T0 = At(2026, 3, 1, 12, 0);
    TQKRealTimes L = ListOf({T0, 0, T0 - 30, T0 + 60});
    L.GetItem(1).Read = false;
    EXPECT_FALSE(L.Validate());
    EXPECT_EQ(TimesOf(L), (std::vector<qint64>{T0, 0, T0, T0 + 60}));
    EXPECT_EQ(L.GetItem(0).Step, 0);
    EXPECT_EQ(L.GetItem(2).MinTime, T0);

    L.MoveFrom(0, T0 + MinutesPerDay);
    EXPECT_EQ(TimesOf(L),
              (std::vector<qint64>{T0 + MinutesPerDay, 0, T0 + MinutesPerDay, T0 + MinutesPerDay + 60}));
    L.MoveFrom(1, T0);
    EXPECT_EQ(L.GetItem(1).Time, 0);

    TQKRealTimes None;
    None.AddUnread();
    None.AddUnread();
    EXPECT_TRUE(None.Validate());
    None.MoveFrom(0, T0);
    None.ApplyStepFrom(0);
    EXPECT_FALSE(None.GetItem(0).Read);
}

TEST(RealTimesTest, MovesAndStepsClipAtTheEndOfTheCentury)
{
    const qint64 T0 = At(2026, 3, 1, 12, 0);
    TQKRealTimes L = ListOf({T0, T0 + 60, T0 + 180, T0 + 200});
    L.Validate();
    L.MoveFrom(1, T0 + 120);
    EXPECT_EQ(TimesOf(L), (std::vector<qint64>{T0, T0 + 120, T0 + 240, T0 + 260}));

    L.ApplyStepFrom(0);
    EXPECT_EQ(TimesOf(L), (std::vector<qint64>{T0, T0 + 120, T0 + 240, T0 + 360}));
    L.ApplyStepFrom(3);
    EXPECT_EQ(TimesOf(L), (std::vector<qint64>{T0, T0 + 120, T0 + 240, T0 + 360}));

    TQKRealTimes Late = ListOf({At(2099, 12, 1), At(2099, 12, 20), At(2099, 12, 25)});
    Late.Validate();
    Late.MoveFrom(0, At(2099, 12, 25));
    EXPECT_EQ(TimesOf(Late), (std::vector<qint64>{At(2099, 12, 25), LatestEvent, LatestEvent}));

    TQKRealTimes Steps =
        ListOf({At(2099, 10, 1), At(2099, 11, 1), At(2099, 11, 2), At(2099, 11, 3), At(2099, 11, 4)});
    Steps.Validate();
    Steps.ApplyStepFrom(0);
    EXPECT_EQ(TimesOf(Steps), (std::vector<qint64>{At(2099, 10, 1), At(2099, 11, 1), At(2099, 12, 2),
                                                   LatestEvent - 2, LatestEvent - 1}));
}

struct TIntervalCase
{
    quint16 Hours;
    quint8 Minutes;
    quint16 Cap;
    quint16 ExpectedHours;
    quint8 ExpectedMinutes;
};

TEST(IntervalListTest, EntriesAreReadRepairedAndCapped)
{
    TQKIntervalList L;
    const QByteArray Head = QByteArray::fromHex("00950A");
    L.AddFromBytes(Head + char(0) + QByteArray::fromHex("0000") + char(0), 4);
    L.AddFromBytes(Head + char(1) + QByteArray::fromHex("0002") + char(0), 4);
    L.AddFromBytes(Head + char(2) + QByteArray::fromHex("0000") + char(0), 4);
    L.AddFromBytes(Head + char(3) + QByteArray::fromHex("0102"), 4);
    ASSERT_EQ(L.Count(), 4);
    EXPECT_FALSE(L.GetItem(3).Read);
    EXPECT_FALSE(L.Validate());
    EXPECT_EQ(L.GetItem(0).Minutes, 1);
    EXPECT_EQ(L.GetItem(1).Hours, 2);
    EXPECT_EQ(L.GetItem(1).Minutes, 0);
    EXPECT_EQ(L.GetItem(2).Minutes, 1);
    EXPECT_EQ(L.GetItem(3).Minutes, 0);
    EXPECT_TRUE(L.Validate());
    EXPECT_EQ(TQKIntervalList::ToBytes(TIntervalEntry{1234, 56}), QByteArray::fromHex("04D238"));

    const TIntervalCase Cases[] = {
        {2000, 75, 1499, 1499, 59}, {2000, 75, 1509, 1509, 59}, {0, 0, 1499, 0, 1},
        {0, 30, 1499, 0, 30},       {1499, 59, 1499, 1499, 59},
    };
    for (const TIntervalCase& C : Cases) {
        const TIntervalEntry E = TQKIntervalList::Capped(C.Hours, C.Minutes, C.Cap);
        EXPECT_EQ(E.Hours, C.ExpectedHours) << C.Hours << ":" << int(C.Minutes);
        EXPECT_EQ(E.Minutes, C.ExpectedMinutes) << C.Hours << ":" << int(C.Minutes);
    }
}

TEST(IntervalListTest, CopyToFollowing)
{
    TQKIntervalList L;
    for (int H : {1, 2, 3, 4}) {
        L.AddUnread();
        L.GetItem(L.Count() - 1) = TIntervalEntry{quint16(H), quint8(H), true};
    }
    L.CopyToFollowing(3);
    EXPECT_EQ(L.GetItem(3).Hours, 4);
    L.CopyToFollowing(1);
    EXPECT_EQ(L.GetItem(0).Hours, 1);
    EXPECT_EQ(L.GetItem(2).Hours, 2);
    EXPECT_EQ(L.GetItem(3).Minutes, 2);
    L.GetItem(2).Read = false;
    L.CopyToFollowing(0);
    EXPECT_EQ(L.GetItem(1).Hours, 1);
    EXPECT_EQ(L.GetItem(2).Hours, 2);
    EXPECT_EQ(L.GetItem(3).Hours, 1);
}

} // namespace
