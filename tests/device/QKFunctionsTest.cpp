// Byte codecs, the wire frame and the text helpers.

#include "core/QKFunctions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>

namespace {

QByteArray Hex(const char* Text)
{
    return QByteArray::fromHex(Text);
}

TDateTime At(int Y, int M, int D, int H, int N, int S)
{
    return EncodeDate(Y, M, D) + EncodeTime(H, N, S, 0);
}

// --- big-endian numbers ---

struct TWordCase
{
    const char* Bytes;
    int Pos;
    quint16 Word;
    qint16 SmallInt;
};

const TWordCase WordCases[] = {
    {"0102", 1, 258, 258},      {"0102", 2, 0, 0}, // the last byte alone is too short
    {"fffe", 1, 65534, -2},     {"00fffe", 2, 65534, -2}, {"0102", 0, 0, 0},
    {"0102", -1, 0, 0},         {"0102", 3, 0, 0},        {"", 1, 0, 0},
    {"8000", 1, 32768, -32768},
};

TEST(BigEndian, WordsAndSmallInts)
{
    for (const TWordCase& C : WordCases) {
        SCOPED_TRACE(std::string(C.Bytes) + " @" + std::to_string(C.Pos));
        EXPECT_EQ(GetWordBE(Hex(C.Bytes), C.Pos), C.Word);
        EXPECT_EQ(GetSmallIntBE(Hex(C.Bytes), C.Pos), C.SmallInt);
    }
}

TEST(BigEndian, LongsReadFourBytesFromPos)
{
    const QByteArray S = Hex("aabb01020304");
    EXPECT_EQ(GetLongBE(S, 3), 0x01020304);
    EXPECT_EQ(GetLongBE(S, 4), 0);
    EXPECT_EQ(GetLongBE(S, 0), 0);
    EXPECT_EQ(GetLongBE(Hex("fffffffe"), 1), -2);
    EXPECT_EQ(GetLongBE(Hex("80000000"), 1), std::numeric_limits<qint32>::min());
}

TEST(BigEndian, WritersRoundTrip)
{
    EXPECT_EQ(WordToBE(0x1234), Hex("1234"));
    EXPECT_EQ(LongToBE(-2), Hex("fffffffe"));
    EXPECT_EQ(LongToBE(0x01020304), Hex("01020304"));
    for (const qint32 V :
         {0, 1, -1, 123456789, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max()})
        EXPECT_EQ(GetLongBE(LongToBE(V), 1), V);
    for (const int V : {0, 1, 255, 256, 65535})
        EXPECT_EQ(GetWordBE(WordToBE(static_cast<quint16>(V)), 1), V);
}

TEST(BigEndian, Singles)
{
    EXPECT_EQ(SingleToBE(10.0f), Hex("41200000"));
    EXPECT_EQ(GetSingleBE(Hex("41200000"), 1), 10.0f);
    EXPECT_EQ(GetSingleBE(Hex("7fc00000"), 1), 0.0f); // NaN
    EXPECT_EQ(GetSingleBE(Hex("ffc00001"), 1), 0.0f); // negative NaN
    EXPECT_EQ(GetSingleBE(Hex("7f800000"), 1), std::numeric_limits<float>::infinity());
    EXPECT_EQ(GetSingleBE(Hex("ff800000"), 1), -std::numeric_limits<float>::infinity());
    EXPECT_EQ(GetSingleBE(Hex("412000"), 1), 0.0f);
    EXPECT_EQ(GetSingleBE(Hex("0041200000"), 2), 10.0f);
    EXPECT_EQ(GetSingleBE(SingleToBE(-1.5e-7f), 1), -1.5e-7f);
}

TEST(BigEndian, GetByteInsideOnly)
{
    const QByteArray S = Hex("0aff");
    EXPECT_EQ(GetByte(S, 1), 10);
    EXPECT_EQ(GetByte(S, 2), 255);
    EXPECT_EQ(GetByte(S, 3), 0);
    EXPECT_EQ(GetByte(S, 0), 0);
    EXPECT_EQ(GetByte(S, -5), 0);
}

// --- times and dates ---

TEST(TimeCodecs, WritersUseHoursAndMinutes)
{
    const TDateTime T = At(2026, 12, 14, 13, 5, 2);
    EXPECT_EQ(TimeToBcdHHNN(T), Hex("1305"));
    EXPECT_EQ(TimeToBcdNNHH(T), Hex("0513"));
    EXPECT_EQ(TimeToBinHHNN(T), Hex("0d05"));
    EXPECT_EQ(TimeToBinSSNNHH(T), Hex("02050d"));
    EXPECT_EQ(TimeToBcdSSNNHH(T), Hex("020513"));
    EXPECT_EQ(DateTimeToBcd7(T), Hex("02051314122620"));
    EXPECT_EQ(DateToBcd4(T), Hex("14122620"));
}

TEST(TimeCodecs, WritersRoundToTheSecond)
{
    // 23:59:59.9996 rounds to the next day's midnight, not to hour 24.
    const TDateTime T = EncodeDate(2026, 12, 14) + (86400.0 - 0.0004) / 86400.0;
    EXPECT_EQ(DateTimeToBcd7(T), Hex("00000015122620"));
}

struct TTimeReadCase
{
    const char* Name;
    TDateTime (*Read)(const QByteArray&, int);
    const char* Bytes;
    int Pos;
    TDateTime Expected;
};

const TTimeReadCase TimeReadCases[] = {
    {"BcdHHNN", BcdHHNNToTime, "1305", 1, EncodeTime(13, 5, 0, 0)},
    {"BcdHHNN nibble above 9", BcdHHNNToTime, "1a00", 1, EncodeTime(20, 0, 0, 0)},
    {"BcdHHNN hour 24", BcdHHNNToTime, "2400", 1, 0},
    {"BcdHHNN minute 60", BcdHHNNToTime, "1260", 1, 0},
    {"BcdHHNN short", BcdHHNNToTime, "1305", 2, 0},
    {"BcdHHNN pos 0", BcdHHNNToTime, "1305", 0, 0},
    {"BcdNNHH", BcdNNHHToTime, "0513", 1, EncodeTime(13, 5, 0, 0)},
    {"BinHHNN", BinHHNNToTime, "000d05", 2, EncodeTime(13, 5, 0, 0)},
    {"BinHHNN hour 24", BinHHNNToTime, "1800", 1, 0},
    {"BinNNHH", BinNNHHToTime, "050d", 1, EncodeTime(13, 5, 0, 0)},
    {"BinNNHH short", BinNNHHToTime, "05", 1, 0},
    {"BinSSNNHH", BinSSNNHHToTime, "02050d", 1, EncodeTime(13, 5, 2, 0)},
    {"BinSSNNHH missing hour", BinSSNNHHToTime, "0205", 1, EncodeTime(0, 5, 2, 0)},
    {"BinSSNNHH one byte", BinSSNNHHToTime, "02", 1, 0},
    {"BinSSNNHH second 60", BinSSNNHHToTime, "3c050d", 1, 0},
    {"BcdSSNNHH", BcdSSNNHHToTime, "020513", 1, EncodeTime(13, 5, 2, 0)},
    {"BcdSSNNHH short", BcdSSNNHHToTime, "0205", 1, 0},
    {"BcdSSNNHH second 60", BcdSSNNHHToTime, "600513", 1, 0},
    {"Bcd7", Bcd7ToDateTime, "02051314122620", 1, At(2026, 12, 14, 13, 5, 2)},
    {"Bcd7 31 February", Bcd7ToDateTime, "02051331022620", 1, EncodeTime(13, 5, 2, 0)},
    {"Bcd7 hour 25", Bcd7ToDateTime, "02052514122620", 1, EncodeDate(2026, 12, 14)},
    {"Bcd7 year 0", Bcd7ToDateTime, "02051314120000", 1, EncodeTime(13, 5, 2, 0)},
    {"Bcd7 month 13", Bcd7ToDateTime, "02051314132620", 1, EncodeTime(13, 5, 2, 0)},
    {"Bcd7 short", Bcd7ToDateTime, "020513141226", 1, 0},
    {"Bcd7 at offset", Bcd7ToDateTime, "ff02051314122620", 2, At(2026, 12, 14, 13, 5, 2)},
    {"Bcd4", Bcd4ToDate, "14122620", 1, EncodeDate(2026, 12, 14)},
    {"Bcd4 29 February leap", Bcd4ToDate, "29022420", 1, EncodeDate(2024, 2, 29)},
    {"Bcd4 29 February", Bcd4ToDate, "29022620", 1, 0},
    {"Bcd4 short", Bcd4ToDate, "141226", 1, 0},
    {"Bcd6", Bcd6ToDateTime, "020513141226", 1, At(2026, 12, 14, 13, 5, 2)},
    {"Bcd6 day 0", Bcd6ToDateTime, "020513001226", 1, EncodeTime(13, 5, 2, 0)},
    {"Bcd6 minute 61", Bcd6ToDateTime, "026113141226", 1, EncodeDate(2026, 12, 14)},
    {"Bcd6 short", Bcd6ToDateTime, "0205131412", 1, 0},
};

TEST(TimeCodecs, ReadersTable)
{
    for (const TTimeReadCase& C : TimeReadCases) {
        SCOPED_TRACE(C.Name);
        EXPECT_DOUBLE_EQ(C.Read(Hex(C.Bytes), C.Pos), C.Expected);
    }
}

TEST(TimeCodecs, WrittenDateTimesReadBack)
{
    for (const TDateTime T :
         {At(2026, 12, 14, 13, 5, 2), At(1999, 1, 1, 0, 0, 0), At(2100, 2, 28, 23, 59, 59)}) {
        EXPECT_DOUBLE_EQ(Bcd7ToDateTime(DateTimeToBcd7(T), 1), T);
        EXPECT_NEAR(BcdSSNNHHToTime(TimeToBcdSSNNHH(T), 1), T - std::floor(T), 1e-9);
        EXPECT_DOUBLE_EQ(Bcd4ToDate(DateToBcd4(T), 1), std::floor(T));
    }
}

// --- frame ---

TEST(Frame, LengthPayloadChecksum)
{
    EXPECT_EQ(BuildFrame(Hex("00000e")), Hex("0500000e13"));
    EXPECT_EQ(BuildFrame(Hex("000000")), Hex("0500000005"));
    EXPECT_EQ(BuildFrame(QByteArray()), Hex("0202"));
    EXPECT_EQ(BuildFrame(Hex("ffff")), Hex("04ffff02")); // checksum modulo 256
    const QByteArray Big(253, '\x01');
    const QByteArray F = BuildFrame(Big);
    ASSERT_EQ(F.size(), 255);
    EXPECT_EQ(static_cast<quint8>(F[0]), 255);
    EXPECT_EQ(static_cast<quint8>(F[254]), (255 + 253) % 256);
}

// --- text ---

TEST(Text, BytesToDump)
{
    EXPECT_EQ(BytesToDump(QByteArray()), QString());
    EXPECT_EQ(BytesToDump(Hex("0500000e13")), QStringLiteral("5 | 0 | 0 | 14 | 19 | "));
    EXPECT_EQ(BytesToDump(Hex("ff")), QStringLiteral("255 | "));
    EXPECT_EQ(BytesToDump(Hex("640a09")), QStringLiteral("100 | 10 | 9 | "));
}

TEST(Text, PositionToStr)
{
    EXPECT_EQ(PositionToStr(QByteArray::fromHex("360a3219") + "N"), QString::fromUtf8("54°10'30.15'' N"));
    EXPECT_EQ(PositionToStr(QByteArray::fromHex("0b000000") + "E"), QString::fromUtf8("11°00'0.00'' E"));
    EXPECT_EQ(PositionToStr(QByteArray::fromHex("7b3b6363") + "W"), QString::fromUtf8("123°59'59.99'' W"));
    EXPECT_EQ(PositionToStr(QByteArray()), QString::fromUtf8("00°00'0.00'' "));
}

TEST(Text, DisplayAndFileNames)
{
    const TDateTime T = At(2026, 12, 14, 13, 5, 2);
    EXPECT_EQ(DateTimeToDisplayStr(T), QStringLiteral("14-12-2026  13:05:02"));
    EXPECT_EQ(GPSLogFileName(T), QStringLiteral("/UTC_20261214_130502.qkg"));
}

TEST(Text, NowSecondsHasNoMilliseconds)
{
    int H = 0, N = 0, S = 0, Ms = 0;
    DecodeTime(NowSeconds(), H, N, S, Ms);
    EXPECT_EQ(Ms, 0);
    EXPECT_NEAR(NowSeconds(), NowDateTime(), 2.0 / 86400);
}

// --- plain conversions ---

TEST(Conversions, StrToInt)
{
    struct TCase
    {
        const char* Text;
        bool Ok;
        int Value;
    };
    const TCase Cases[] = {
        {"42", true, 42},         {"-17", true, -17},
        {" 7 ", true, 7},         {"+3", true, 3},
        {"$1F", true, 31},        {"0x10", true, 16},
        {"", false, 0},           {"12a", false, 0},
        {"1.5", false, 0},        {"2147483647", true, 2147483647},
        {"2147483648", false, 0}, {"-2147483648", true, -2147483647 - 1},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Text);
        const QString T = QString::fromLatin1(C.Text);
        EXPECT_EQ(StrToIntDef(T, -99), C.Ok ? C.Value : -99);
        if (C.Ok)
            EXPECT_EQ(StrToInt(T), C.Value);
        else
            EXPECT_THROW(StrToInt(T), std::invalid_argument);
    }
}

TEST(Conversions, FloatToStrGeneral)
{
    struct TCase
    {
        double Value;
        const char* Text;
    };
    const TCase Cases[] = {
        {0, "0"},
        {1, "1"},
        {-2.5, "-2.5"},
        {0.1, "0.1"},
        {1.0 / 3, "0.333333333333333"},
        {123456789012345.0, "123456789012345"},
        {1e15, "1E15"},
        {0.0001, "0.0001"},
        {0.00001, "1E-5"},
        {-1.5e-7, "-1.5E-7"},
        {1.23456789012345678e20, "1.23456789012346E20"},
        {std::numeric_limits<double>::quiet_NaN(), "NAN"},
        {std::numeric_limits<double>::infinity(), "INF"},
        {-std::numeric_limits<double>::infinity(), "-INF"},
    };
    for (const TCase& C : Cases)
        EXPECT_EQ(FloatToStr(C.Value), QString::fromLatin1(C.Text)) << C.Text;
}

TEST(Conversions, TruncAndTrim)
{
    EXPECT_EQ(Trunc(2.9), 2);
    EXPECT_EQ(Trunc(-2.9), -2);
    EXPECT_EQ(Trunc(std::nan("")), 0);
    EXPECT_EQ(Trunc(1e300), std::numeric_limits<qint64>::max());
    EXPECT_EQ(Trunc(-1e300), std::numeric_limits<qint64>::min());
    EXPECT_EQ(Trim(QStringLiteral("\t  a b \r\n")), QStringLiteral("a b"));
    EXPECT_EQ(Trim(QStringLiteral(" \x01 ")), QString());
}

} // namespace
