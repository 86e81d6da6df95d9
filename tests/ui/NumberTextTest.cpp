#include "edits/QKNumberText.h"

#include "QStringPrinter.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

struct TParseCase
{
    const char* Text;
    bool Ok;
    double Value;
};

const TParseCase kParseCases[] = {
    {"1.5", true, 1.5},
    {"-0.25", true, -0.25},
    {"+3", true, 3},
    {".5", true, 0.5},
    {"1.5E-03", true, 0.0015},
    {"2.000E+00", true, 2},
    {"  42  ", true, 42},
    {"1\u202F234.50", true, 1234.5},
    {"12\u202F345\u202F678", true, 12345678},
    {"1,5", false, 0},
    {"1,234.50", false, 0},
    {"1.2.3", false, 0},
    {"", false, 0},
    {"   ", false, 0},
    {"abc", false, 0},
    {"12abc", false, 0},
    {"inf", false, 0},
    {"nan", false, 0},
    {"1e999", false, 0},
};

TEST(ParseFloatDot, ReadsOnlyNumbersWrittenWithAPoint)
{
    for (const TParseCase& C : kParseCases) {
        double V = -777;
        const bool Ok = ParseFloatDot(QString::fromUtf8(C.Text), V);
        EXPECT_EQ(Ok, C.Ok) << C.Text;
        if (C.Ok)
            EXPECT_DOUBLE_EQ(V, C.Value) << C.Text;
        else
            EXPECT_EQ(V, -777) << "a refused text leaves the value alone: " << C.Text;
    }
}

TEST(ParseFloatDot, GroupedTextReadsBackAsTheNumber)
{
    const QString Shown = GroupedForEdit(QStringLiteral("-1,234,567.89"));
    EXPECT_FALSE(Shown.contains(QLatin1Char(',')));
    double V = 0;
    ASSERT_TRUE(ParseFloatDot(Shown, V));
    EXPECT_DOUBLE_EQ(V, -1234567.89);
}

} // namespace
