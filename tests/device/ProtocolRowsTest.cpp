// The sampler protocol records decoded from the instrument's layouts into
// rows, and the rows' stored form: fixed sizes, little-endian fields, texts
// of at most 70 bytes.

#include "protocols/QKProtocolRows.h"

#include <QtEndian>
#include <gtest/gtest.h>

namespace {

QByteArray Bytes(std::initializer_list<int> L)
{
    QByteArray B;
    // The cast lets callers list values above 127, such as 0xC0, which a braced list of signed
    // chars would reject as narrowing.
    for (int V : L)
        B.append(char(V));
    return B;
}

// A TDateTime counts days, with the time of day as the fraction, so the tests add EncodeTime() to
// Day and use Day + 1 for the next date.
const TDateTime Day = EncodeDate(2026, 7, 14);

// 140: start 10:20:30, date 14.07.2026, four Singles, end time, max depth, flags, mode.
QByteArray Record140(int EndHour)
{
    // Times and dates are BCD with the smallest unit first: 30 20 10 is 10:20:30 and 14 07 26 20
    // is 14.07.2026. EndHour is BCD as well, so 0x11 means 11 o'clock.
    QByteArray R = Bytes({0x30, 0x20, 0x10}) + Bytes({0x14, 0x07, 0x26, 0x20}) + SingleToBE(10.25f) +
                   SingleToBE(0.5f) + SingleToBE(20.0f) + SingleToBE(80.0f) + Bytes({0x00, 0x15, EndHour}) +
                   SingleToBE(95.5f) + Bytes({0x06, 0xC0});
    return R;
}

TEST(ProtocolRows, Record140DecodesEveryFieldAndAnEndBeforeTheStartIsOnTheNextDay)
{
    const QByteArray R = Record140(0x11);
    ASSERT_EQ(R.size(), 32);
    const P140Row Row = StringToP140Row(R);
    EXPECT_DOUBLE_EQ(Row.StartTime, Day + EncodeTime(10, 20, 30, 0));
    EXPECT_DOUBLE_EQ(Row.EndTime, Day + EncodeTime(11, 15, 0, 0));
    EXPECT_FLOAT_EQ(Row.AirPressure, 10.25f);
    EXPECT_FLOAT_EQ(Row.ZeroOffset, 0.5f);
    EXPECT_FLOAT_EQ(Row.StartDepth, 20.0f);
    EXPECT_FLOAT_EQ(Row.EndDepth, 80.0f);
    EXPECT_FLOAT_EQ(Row.MaxDepth, 95.5f);
    EXPECT_EQ(Row.Flags, 0x06);
    EXPECT_EQ(Row.Mode, 0xC0);
    // The instrument's record has no texts, so a freshly decoded row must have them all empty.
    EXPECT_TRUE(QKProtocolText::IsEmpty(Row));

    // The record holds just one date. An end at 09:15 lies before the start at 10:20:30, so the
    // decoder has to place it on the following day.
    const P140Row Late = StringToP140Row(Record140(0x09));
    EXPECT_DOUBLE_EQ(Late.EndTime, Day + 1 + EncodeTime(9, 15, 0, 0));
}

TEST(ProtocolRows, Record155AddsActualValuesAndTimesInTheirOwnCodings)
{
    // The first 32 bytes share the 140 layout. The fields after them bring the record to 51 bytes,
    // and zeros fill it up to 64.
    QByteArray R = Record140(0x11) + SingleToBE(21.0f) + SingleToBE(79.0f) + Bytes({0x45, 0x08}) +
                   Bytes({0x10, 0x46, 0x08}) + Bytes({30, 2}) + Bytes({5, 29, 2}) + Bytes({73});
    R.append(QByteArray(64 - R.size(), '\0'));
    const P155Row Row = StringToP155Row(R);
    EXPECT_FLOAT_EQ(Row.MaxDepth, 95.5f);
    EXPECT_FLOAT_EQ(Row.StartDepthActual, 21.0f);
    EXPECT_FLOAT_EQ(Row.EndDepthActual, 79.0f);
    EXPECT_DOUBLE_EQ(Row.StartTimeNominal, EncodeTime(8, 45, 0, 0)) << "BCD nn hh";
    EXPECT_DOUBLE_EQ(Row.StartTimeActual, EncodeTime(8, 46, 10, 0)) << "BCD ss nn hh";
    // The byte is decimal 30, that is 0x1E, which is no valid BCD. Decoding runtimes like the
    // start times above would give a wrong value.
    EXPECT_DOUBLE_EQ(Row.RuntimeNominal, EncodeTime(2, 30, 0, 0)) << "plain nn hh";
    EXPECT_DOUBLE_EQ(Row.RuntimeActual, EncodeTime(2, 29, 5, 0)) << "plain ss nn hh";
    EXPECT_EQ(Row.Filling, 73);
}

TEST(ProtocolRows, Record156NeedsItsModeByte)
{
    // Times of two bytes are minutes and hours, those of three bytes start with seconds; all are
    // BCD.
    QByteArray R = Bytes({0x14, 0x07, 0x26, 0x20}) + Bytes({0x00, 0x00, 0x22}) + Bytes({0x00, 0x30, 0x01}) +
                   SingleToBE(8.5f) + SingleToBE(1.0f) + SingleToBE(12.0f) + Bytes({0x05, 0x22}) +
                   Bytes({0x00, 0x06, 0x22}) + SingleToBE(14.0f) + Bytes({0x00, 0x20, 0x22}) +
                   SingleToBE(50.0f) + SingleToBE(50.5f) + Bytes({0x00, 0x23}) + Bytes({0x00, 0x01, 0x23}) +
                   SingleToBE(60.0f) + Bytes({0x09, 0x4A});
    ASSERT_EQ(R.size(), 53);
    const std::optional<P156Row> Row = StringToP156Row(R);
    ASSERT_TRUE(Row);
    EXPECT_DOUBLE_EQ(Row->Date, Day);
    EXPECT_DOUBLE_EQ(Row->ProgStart, Day + EncodeTime(22, 0, 0, 0));
    // 01:30 is earlier than the program start at 22:00, so the end falls on the next day.
    EXPECT_DOUBLE_EQ(Row->ProgEnd, Day + 1 + EncodeTime(1, 30, 0, 0));
    EXPECT_FLOAT_EQ(Row->InjectionRatio, 8.5f);
    EXPECT_FLOAT_EQ(Row->UnnamedSingle, 1.0f);
    // The flush and injection times are plain times of day, without the date that ProgStart and
    // ProgEnd include.
    EXPECT_DOUBLE_EQ(Row->FlushStartTimeNominal, EncodeTime(22, 5, 0, 0));
    EXPECT_DOUBLE_EQ(Row->FlushEndTime, EncodeTime(22, 20, 0, 0));
    EXPECT_FLOAT_EQ(Row->InjectionPressureActual, 50.5f);
    EXPECT_DOUBLE_EQ(Row->InjectionTimeNominal, EncodeTime(23, 0, 0, 0));
    EXPECT_FLOAT_EQ(Row->MaxPressure, 60.0f);
    EXPECT_EQ(Row->State, 0x09);
    EXPECT_EQ(Row->Mode, 0x4A);
    // Cutting one byte removes the mode at the end, and the decoder then returns no row at all.
    EXPECT_FALSE(StringToP156Row(R.left(52)));
}

template <class Row> void ExpectStoredFormKeepsTheRow(const Row& In)
{
    const QByteArray B = EncodeRow(In);
    ASSERT_EQ(B.size(), TProtocolRowSize<Row>::Row);
    // Comparing the encoded bytes covers every stored field without listing them, but it cannot
    // show that a field sits at its proper offset. The test below checks some positions directly.
    EXPECT_EQ(EncodeRow(DecodeStoredRow<Row>(B)), B);
}

TEST(ProtocolRows, StoredRowsHaveTheirFixedSizesAndReadBackUnchanged)
{
    P140Row A = StringToP140Row(Record140(0x11));
    A.Person = "Jörg";
    A.Line3 = "third";
    ExpectStoredFormKeepsTheRow(A);
    // Little-endian double first, the texts at the end as length byte and 70 bytes.
    const QByteArray B = EncodeRow(A);
    double Start;
    // Going through an integer of fixed byte order keeps the check independent of the machine
    // running it.
    const quint64 U = qFromLittleEndian<quint64>(B.constData());
    std::memcpy(&Start, &U, 8);
    EXPECT_DOUBLE_EQ(Start, A.StartTime);
    // Two doubles, five floats and two single bytes come first, 16 + 20 + 2 = 38 bytes. Six texts
    // of 71 bytes follow, which gives the 464 bytes of a row.
    EXPECT_EQ(quint8(B[38]), 4) << "\"Jörg\" in single bytes";
    EXPECT_EQ(B.mid(39, 4), QByteArray("J\xF6rg"));

    P155Row C;
    C.Filling = 9;
    C.Line5 = "last";
    ExpectStoredFormKeepsTheRow(C);
    P156Row D;
    D.Mode = 0x20;
    D.Person = "x";
    ExpectStoredFormKeepsTheRow(D);
}

TEST(ProtocolRows, TextsAreSeventySingleByteCharactersAndDamagedLengthsAreClamped)
{
    // Seventy umlauts are seventy bytes, as older installations store them.
    const QString Umlauts = QString(35, QChar(0xE4)) + QString(35, QChar(0xDC));
    // In UTF-8 these characters would need 140 bytes and half of the text would be lost.
    EXPECT_EQ(EncodeProtocolText(Umlauts), QByteArray(35, '\xE4') + QByteArray(35, '\xDC'));
    EXPECT_EQ(EncodeProtocolText(QString(80, 'b')).size(), 70);
    P140Row Row;
    Row.Person = Umlauts;
    // Exactly 70 characters, so the last one shows whether the limit cuts too early.
    Row.Line5 = QString(69, 'a') + QChar(0xDF);
    const P140Row Back = DecodeStoredRow<P140Row>(EncodeRow(Row));
    EXPECT_EQ(Back.Person, Umlauts);
    EXPECT_EQ(Back.Line5, Row.Line5);

    QByteArray Stored(71, 'c');
    // The length byte claims 200 although only 70 text bytes follow; decoding must stop at 70
    // rather than read beyond the field.
    Stored[0] = char(200);
    EXPECT_EQ(DecodeProtocolText(Stored), QString(70, 'c'));
    // A text written by an older installation as single bytes.
    EXPECT_EQ(DecodeProtocolText(Bytes({3, 'J', 0xF6, 'g'})), QString("J") + QChar(0xF6) + "g");
}

TEST(ProtocolRows, TheMergeComparesNumbersBitForBitAndNeverTheTexts)
{
    P140Row A = StringToP140Row(Record140(0x11));
    P140Row B = A;
    B.Person = "someone";
    EXPECT_TRUE(SameRecord(A, B));
    B.Mode ^= 0x40;
    EXPECT_FALSE(SameRecord(A, B));
    // An ordinary comparison finds NaN unequal to itself, so such a record would look new at each
    // merge and be added again.
    A.MaxDepth = B.MaxDepth = std::numeric_limits<float>::quiet_NaN();
    // Mode is made equal again so that the NaN alone decides the result.
    B.Mode = A.Mode;
    EXPECT_TRUE(SameRecord(A, B)) << "a NaN still matches itself";
    P155Row C, D;
    D.Filling = 1;
    EXPECT_FALSE(SameRecord(C, D)) << "155 compares every byte";
    EXPECT_TRUE(IsEmptyRecord(QByteArray(32, '\0')));
    EXPECT_FALSE(IsEmptyRecord(Bytes({0, 0, 1})));
}

} // namespace
