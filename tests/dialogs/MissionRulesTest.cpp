// The sampler mission dialogs' rules that need no window.

#include "samplers/QKMissionRules.h"

#include <gtest/gtest.h>

namespace {

using namespace QKMissionRules;

TEST(MissionRules, VMaxIsTheDepthSpanInMetresOverTheSamplingTime)
{
    // The rate is the depth span times about 1.02, divided by the time: (110 - 10) * 1.02 / 100
    // gives 1.02, and 1 * 1.02 / 3 gives 0.34. An end above the start, as in 50 to 10, yields 0.00
    // and not a negative speed.
    const struct
    {
        float Start, End;
        quint16 Time;
        const char* Text;
    } Cases[] = {
        {10, 110, 100, "1.02"},
        {10, 10, 100, "0.00"},
        {50, 10, 100, "0.00"},
        {0, 1, 3, "0.34"},
    };
    // An empty result becomes "none" here, so a case refused by mistake fails as a readable text
    // mismatch.
    for (const auto& C : Cases)
        EXPECT_EQ(VMaxText(C.Start, C.End, C.Time).value_or("none"), C.Text);
    EXPECT_FALSE(VMaxText(10, 110, 0)) << "a sampling time of 0 is never divided by";
}

TEST(MissionRules, ErrorTextsListTheSetFlagsInOrder)
{
    EXPECT_TRUE(DepthProgramErrors(false, false, false).isEmpty());
    EXPECT_EQ(DepthProgramErrors(true, false, true), (QStringList{"v_max exceeded", "battery discharged"}));
    // Only bits 0x04, 0x08 and 0x10 count, so 0xE3 is still OK. Without the motor flag, 0x10
    // replaces the other messages, which is why 0x1C gives one line; with it, 0x10 reads as a
    // failed operation and the battery line can follow.
    const struct
    {
        quint8 Mode;
        bool Motor;
        const char* Text;
        bool Ok;
        int Lines;
    } Cases[] = {
        {0x00, false, "Operation OK", true, 1},
        {0xE3, false, "Operation OK", true, 1},
        {0x04, false, "Operation Failed", false, 1},
        {0x0C, false, "Operation Failed\r\nBattery Discharged", false, 2},
        {0x08, false, "Battery Discharged", false, 1},
        {0x1C, false, "sampler manually deactivated", false, 1},
        {0x10, true, "Operation Failed", false, 1},
        {0x18, true, "Operation Failed\r\nBattery Discharged", false, 2},
    };
    for (const auto& C : Cases) {
        const TErrorText E = SamplerErrors(C.Mode, C.Motor);
        EXPECT_EQ(E.Text, C.Text) << int(C.Mode);
        EXPECT_EQ(E.Ok, C.Ok) << int(C.Mode);
        EXPECT_EQ(E.Lines, C.Lines) << int(C.Mode);
    }
}

TEST(MissionRules, FlushingModeBytesKeepTheLowBitsAndTexts)
{
    // The top three bits are replaced and the low five kept: 0xFF with flush 2 becomes 0x1F | 0x80
    // = 0x9F.
    const struct
    {
        quint8 From;
        int Flush;
        quint8 To;
    } Cases[] = {{0x4A, 0, 0x2A}, {0x2A, 1, 0x4A}, {0x2A, 2, 0x8A}, {0xFF, 2, 0x9F}, {0x00, 0, 0x20}};
    for (const auto& C : Cases) {
        EXPECT_EQ(ModeWithFlushing(C.From, C.Flush), C.To) << int(C.From);
        // Reading the mode back from the new byte shows that setter and getter agree on the bits.
        EXPECT_EQ(FlushModeOf(C.To), C.Flush);
    }
    EXPECT_EQ(ModeWithEarlyFlushing(0x40, true), 0x42);
    EXPECT_EQ(ModeWithEarlyFlushing(0x42, false), 0x40);
    EXPECT_EQ(FlushingText(0x20), "No Flushing Cycle");
    EXPECT_EQ(FlushingText(0x40), "Flushing Cycle with Single Volume");
    EXPECT_EQ(FlushingText(0x80), "Flushing Cycle with Double Volume");
    EXPECT_EQ(EarlyFlushingText(0x02), "Early Flushing Cycle");
    EXPECT_EQ(EarlyFlushingText(0x00), "No Early Flushing Cycle");
}

TEST(MissionRules, FluidNeededIsTheWholePartOfRatioVolumeFlushingAndRest)
{
    // Ratio times volume is divided by 100, then flush count times flushing volume and the rest
    // are added: 50 + 2 * 20.5 + 5 = 96 in the second call. The third drops the fraction of 8.325.
    EXPECT_EQ(FluidNeededText(10, 500, 0, 20, 5), "55 ml");
    EXPECT_EQ(FluidNeededText(10, 500, 2, 20.5f, 5), "96 ml");
    EXPECT_EQ(FluidNeededText(2.5f, 333, 1, 0, 0), "8 ml");
}

TEST(MissionRules, LimitsOfSettingsAndDepths)
{
    EXPECT_EQ(SettingMaximum(0, 100), 9.99);
    EXPECT_EQ(SettingMaximum(6, 250), 250);
    EXPECT_EQ(SettingMaximum(11, 250), 250);
    EXPECT_FALSE(SettingMaximum(6, 0)) << "no pressure sensor: no limit of 0 that would be sent";
    EXPECT_FALSE(SettingMaximum(11, 0));
    EXPECT_EQ(QString(SamplerSetting(9).Label), "Injection Ratio:");

    // The maximum caps both depths, and an end above the start is moved down to it, so 10 to 5
    // becomes 10 to 10.
    const struct
    {
        double Start, End, Max, ToStart, ToEnd;
    } Cases[] = {{10, 5, 100, 10, 10}, {150, 200, 100, 100, 100}, {5, 50, 0, 0, 0}, {5, 50, 100, 5, 50}};
    for (const auto& C : Cases) {
        // ClampDepths changes its arguments in place, so it gets copies of the const case.
        double S = C.Start, E = C.End;
        ClampDepths(S, E, C.Max);
        EXPECT_EQ(S, C.ToStart);
        EXPECT_EQ(E, C.ToEnd);
    }
    EXPECT_TRUE(DepthProgramSendable(5, 50, 50.00005));
    EXPECT_FALSE(DepthProgramSendable(5, 50, 40));
    EXPECT_FALSE(DepthProgramSendable(60, 50, 100));
}

TEST(MissionRules, ProgrammePayloads)
{
    const TDateTime T = EncodeTime(13, 45, 0, 0);
    const TDateTime Run = EncodeTime(2, 30, 0, 0);
    // The start time is written with its decimal digits as hex digits (13 45), but the run time is
    // plain binary, so 30 minutes is 1e.
    EXPECT_EQ(TimeProgramPayload(153, T, Run).toHex(' '), "00 99 0b 00 13 45 02 1e");
    // Here the minutes come before the hours, the reverse of the time programme.
    EXPECT_EQ(StartTimePayload(160, 1, T).toHex(' '), "00 a0 0b 01 45 13");
    // The pressure goes out as a big-endian IEEE 754 float, 3f 80 00 00 for 1.0.
    EXPECT_EQ(PressurePayload(159, 0, 1.0f).toHex(' '), "00 9f 0b 00 3f 80 00 00");
    // The second argument is in days, so 1.0 / 24 takes one hour off 01:02:03; the 400 ms are not
    // shown.
    EXPECT_EQ(UnitTimeText(EncodeDate(2026, 12, 16) + EncodeTime(1, 2, 3, 400), 1.0 / 24),
              "12-16-2026      00 : 02 : 03");
}

} // namespace
