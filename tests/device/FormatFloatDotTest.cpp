// Pattern formatting of numbers, always with "." and ",".

#include "core/QKFunctions.h"

#include <gtest/gtest.h>

#include <QLocale>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <limits>
#include <locale>

namespace {

struct TFormatCase
{
    const char* Pattern;
    double Value;
    const char* Expected;
};

const double NaN = std::numeric_limits<double>::quiet_NaN();
const double Inf = std::numeric_limits<double>::infinity();

const TFormatCase FormatCases[] = {
    // digit places and the decimal point
    {"0.00", 1234.5, "1234.50"},
    {"0.000", 12.3456789, "12.346"},
    {"0", 2.5, "3"}, // half away from zero
    {"0", -2.5, "-3"},
    {"0.00", 0.125, "0.13"},
    {"0.00", 1.005, "1.00"}, // 1.005 is stored a little below
    {"0.0", 9.96, "10.0"},
    {"0.##", 1, "1"},
    {"0.##", 1.5, "1.5"},
    {"0.0#", 1.5, "1.5"},
    {"0.0#", 1.567, "1.57"},
    {"#.##", 0, ""},
    {"#.00", 0.5, ".50"},
    {".00", 12.5, "12.50"},
    {"00000", 42, "00042"},
    {"#0#", 5, "05"},
    {"0", 1234567, "1234567"},
    {"0.00", -0.001, "0.00"}, // no negative zero
    {"0", 123456789012345678.0, "123456789012345680"},
    // thousands
    {"#,##0.0", 1234.5, "1,234.5"},
    {"#,##0.00", -1234567.891, "-1,234,567.89"},
    {"#,##0", 100, "100"},
    {"#,##0", 1000, "1,000"},
    {"#,##0", 999999.6, "1,000,000"},
    {"#,0", 0.4, "0"},
    {"0,000", 12, "0,012"},
    // exponents
    {"0.000E+00", 1234.5, "1.235E+03"},
    {"0.00e-0", 0.00012345, "1.23e-4"},
    {"0.0E-00", 12345, "1.2E04"},
    {"0.00E+00", 0, "0.00E+00"},
    {"0.0E+0000", 1e-300, "1.0E-0300"},
    {"00.0E+0", 1234.5, "12.3E+2"},
    {"0.00E+00", -9.999, "-1.00E+01"},
    {"0E+0", 5e18, "5E+18"},
    // zero keeps one digit before the exponent, whatever the digit places
    {"#.########E+", 0, "0E+0"},
    {"#.######E+", -0.0, "0E+0"},
    {"#.##E+00", 0, "0E+00"},
    {"#.########E+", 0.0113636, "1.13636E-2"},
    {"#.########E+", -5153.26, "-5.15326E+3"},
    // sections
    {"0.0;(0.0);zero", -5, "(5.0)"},
    {"0.0;(0.0);zero", 5, "5.0"},
    {"0.0;(0.0);zero", 0, "zero"},
    {"0.0;(0.0);zero", 0.01, "zero"}, // rounds to zero
    {"0.0;(0.0);zero", -0.01, "zero"},
    {"0.0;;zero", -5, "-5.0"},
    {"0.0;(0.0)", 0, "0.0"},
    {"0.0;\"a;b\"0", -2, "a;b2"},
    // literals
    {"\"$\"#,##0.00", -5, "-$5.00"},
    {"'Temp' 0.0 'C'", 21.34, "Temp 21.3 C"},
    {"00-00", 1234, "12-34"},
    {"0 m", 3, "3 m"},
    {"'unterminated 0", 3, "unterminated 0"},
    {"none", 3, "none"},
    // general format instead
    {"", 1.5, "1.5"},
    {"0.0", NaN, "NAN"},
    {"0.0", Inf, "INF"},
    {"0.0", -Inf, "-INF"},
    {"0", 1e19, "1E19"},
    {"0.0", 1e300, "1E300"},
    {";0", 1.25, "1.25"},
};

TEST(FormatFloatDot, PatternTable)
{
    for (const TFormatCase& C : FormatCases) {
        SCOPED_TRACE(std::string(C.Pattern) + " / " + std::to_string(C.Value));
        EXPECT_EQ(FormatFloatDot(QString::fromUtf8(C.Pattern), C.Value), QString::fromUtf8(C.Expected));
    }
}

TEST(FormatFloatDot, PatternLengthLimit)
{
    EXPECT_EQ(FormatFloatDot(QString(225, QLatin1Char('0')), 1), QString());
    const QString Longest = QStringLiteral("0.") + QString(222, QLatin1Char('0'));
    EXPECT_EQ(FormatFloatDot(Longest, 1), QStringLiteral("1.") + QString(222, QLatin1Char('0')));
}

// A comma locale everywhere: C, C++ and Qt.
class TCommaLocale : public ::testing::Test
{
  protected:
    struct TCommaPunct : std::numpunct<char>
    {
        char do_decimal_point() const override { return ','; }
        char do_thousands_sep() const override { return '.'; }
        std::string do_grouping() const override { return "\3"; }
    };

    void SetUp() override
    {
        OldC = std::setlocale(LC_ALL, nullptr);
        if (!std::setlocale(LC_ALL, "de_DE.UTF-8"))
            std::setlocale(LC_ALL, OldC.c_str());
        OldCpp = std::locale::global(std::locale(std::locale::classic(), new TCommaPunct));
        OldQt = QLocale();
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    }

    void TearDown() override
    {
        QLocale::setDefault(OldQt);
        std::locale::global(OldCpp);
        std::setlocale(LC_ALL, OldC.c_str());
    }

    std::string OldC;
    std::locale OldCpp;
    QLocale OldQt;
};

TEST_F(TCommaLocale, StillDotAndComma)
{
    ASSERT_EQ(QLocale().decimalPoint(), QStringLiteral(","));
    if (std::string(std::setlocale(LC_NUMERIC, nullptr)).rfind("de_DE", 0) == 0) {
        char Buf[16];
        std::snprintf(Buf, sizeof Buf, "%.1f", 2.5);
        ASSERT_STREQ(Buf, "2,5") << "the C locale really uses a comma here";
    }
    EXPECT_EQ(FormatFloatDot(QStringLiteral("0.00"), 1234.5), QStringLiteral("1234.50"));
    EXPECT_EQ(FormatFloatDot(QStringLiteral("#,##0.0"), 1234.5), QStringLiteral("1,234.5"));
    EXPECT_EQ(FormatFloatDot(QStringLiteral("0.000E+00"), 1234.5), QStringLiteral("1.235E+03"));
    EXPECT_EQ(FloatToStr(-2.5), QStringLiteral("-2.5"));
    EXPECT_EQ(PositionToStr(QByteArray::fromHex("360a3219") + "N"), QString::fromUtf8("54°10'30.15'' N"));
}

} // namespace
