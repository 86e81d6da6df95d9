/*
 * Checks the data frames the simulator core builds from a simulator file. Each test builds a small
 * file in memory, loads it into a core and compares frame bytes, addressed by positions counted
 * from 1, with values worked out here by a separate formula. A frame starts with five fixed bytes
 * (address word, code, status, battery), so channel data begins at position 6. The last argument
 * of BuildDataFrame decides whether counters, fill level and the like move on; tests that step
 * such state pass true and must ask for the frames in order.
 */
#include "SimTestFiles.h"
#include "comp/QKCommandCodes.h"
#include "files/QKBatteryEstimator.h"

#include <cmath>
#include <gtest/gtest.h>
#include <numbers>

namespace {

QByteArray B(int V)
{
    return QByteArray(1, static_cast<char>(V));
}

// the waves written independently of the simulator: sine of n k degrees plus c radians
qint64 Wave(double K, double C, double Amp, qint64 N)
{
    // Adding 1 to the sine keeps the result between 0 and 2 x Amp. C is in radians even though K
    // is in degrees per sample. Example: K 0.8, C 15, Amp 5 at sample 0 gives (0.6503 + 1) x 5 =
    // 8.25, so 8; with the offset of 80 the battery byte is 88.
    return static_cast<qint64>(std::nearbyint((std::sin(N * K * std::numbers::pi / 180.0 + C) + 1.0) * Amp));
}

quint16 WordAt(const QByteArray& F, int Pos)
{
    return GetWordBE(F, Pos);
}

} // namespace

TEST(SimNearest, RoundsHalvesToEvenAndStaysInRange)
{
    // The halves show rounding to even: 2.5 goes down to 2, 3.5 up to 4. Values far beyond a
    // 64-bit integer must end at the limits, and NAN, which no comparison can place in the range,
    // must give 0.
    const struct
    {
        double X;
        qint64 Expected;
    } Cases[] = {{2.5, 2},       {3.5, 4},    {-2.5, -2},    {0.4999, 0},
                 {7.5000001, 8}, {1e30, 100}, {-1e30, -100}, {NAN, 0}};
    for (const auto& C : Cases)
        EXPECT_EQ(SimNearest(C.X, -100, 100), C.Expected) << C.X;
}

TEST(SimDataFrame, WavesOfEveryChannelAtTheirPositions)
{
    TQKSimCore Core;
    // positions: 106 at 6/8, 107 at 10/11, 109 at 13, 110 at 14, 111 at 16, 112 at 18, 113 at 20,
    // 114 at 22, 128 at 24, 138 at 25, 141 at 29, 144 at 31/33, 151 at 35/37, 164 at 39/41, 168 at 43
    LoadCore(Core, TSimFileBuilder()
                       .Comp(106, Bytes({6, 8}) + Single(1))
                       .Comp(107, Bytes({10, 11}))
                       .Comp(109, Bytes({13}))
                       .Comp(110, Bytes({14}) + Single(0) + Single(1))
                       .Comp(111, Bytes({16}) + Single(1))
                       .Comp(112, Bytes({18}) + Single(1))
                       .Comp(113, Bytes({20}) + Single(1))
                       .Comp(114, Bytes({22}) + Single(1))
                       .Comp(128, Bytes({24}))
                       .Comp(138, Bytes({25}) + Single(1))
                       .Comp(141, Bytes({29}) + Single(0) + Single(1))
                       .Comp(144, Bytes({31, 33}) + Single(1))
                       .Comp(151, Bytes({35, 37}))
                       .Comp(164, Bytes({39, 41}) + Single(1))
                       .Comp(168, Bytes({43}) + Single(1)));
    // The last channel is a word at 43 and 44; less the five fixed bytes that leaves 39. The
    // positions above leave no gaps, so the sum of the channel widths must come to the same
    // number.
    ASSERT_EQ(Core.Config().SimRecordSize, 39);
    // Of these samples only 20 lies in a window where channel 128 is on (10 to 30 and 100 to 120);
    // 137 lies just behind the second one.
    for (qint64 N : {0, 1, 20, 137, 250, 3599}) {
        const QByteArray F = Core.BuildDataFrame(0x80, N, false);
        ASSERT_EQ(F.size(), 5 + 39);
        // Address word 1, then code 19 for a data frame.
        EXPECT_EQ(F.left(3), WordToBE(1) + B(19));
        EXPECT_EQ(GetByte(F, 4), 0x80);
        EXPECT_EQ(GetByte(F, 5), Wave(0.8, 15, 5, N) + 80) << N;
        EXPECT_EQ(WordAt(F, 6), Wave(0.3, -20.2, 22000, N)) << N;
        EXPECT_EQ(WordAt(F, 8), 40000);
        EXPECT_EQ(GetByte(F, 10), Wave(0.8, 15, 49, N));
        EXPECT_EQ(WordAt(F, 11), Wave(0.15, 30, 32000, N));
        EXPECT_EQ(GetByte(F, 13), Wave(0.7, 15, 49, N));
        EXPECT_EQ(WordAt(F, 14), Wave(1.4, 15, 13000, N));
        EXPECT_EQ(WordAt(F, 16), Wave(0.9, 22, 10000, N));
        EXPECT_EQ(WordAt(F, 18), Wave(0.2, 12, 30000, N));
        EXPECT_EQ(WordAt(F, 20), Wave(0.3, 34, 10000, N));
        EXPECT_EQ(WordAt(F, 22), Wave(0.7, 11, 32000, N));
        EXPECT_EQ(GetByte(F, 24), ((N >= 10 && N <= 30) || (N >= 100 && N <= 120)) ? 1 : 0) << N;
        EXPECT_FLOAT_EQ(
            GetSingleBE(F, 25),
            static_cast<float>((std::sin(N * 1.4 * std::numbers::pi / 180.0 + 200) + 1) * 18.2879));
        EXPECT_EQ(WordAt(F, 29), Wave(0.44, 19, 10000, N));
        EXPECT_EQ(WordAt(F, 31), Wave(0.15, 7, 15000, N));
        EXPECT_EQ(WordAt(F, 33), 8000);
        EXPECT_EQ(WordAt(F, 35), Wave(2, 30, 32000, N));
        EXPECT_EQ(WordAt(F, 37), Wave(6, 50, 32000, N));
        EXPECT_EQ(WordAt(F, 39), Wave(0.15, 7, 15000, N));
        EXPECT_EQ(WordAt(F, 41), Wave(0.15, 7, 8000, N));
        EXPECT_EQ(WordAt(F, 43), Wave(1.4, 15, 17000, N));
    }
    // known values at sample 0
    const QByteArray F0 = Core.BuildDataFrame(0, 0, false);
    EXPECT_EQ(GetByte(F0, 5), 88);
    // Fixed numbers guard against an error shared by Wave and the simulator: (sin 15 + 1) x 13000
    // = 21453.7, so 21454.
    EXPECT_EQ(WordAt(F0, 14), 21454);
    EXPECT_EQ(WordAt(F0, 6), 532);
}

TEST(SimDataFrame, WithoutDataChannelsTheFrameIsFiveBytes)
{
    TQKSimCore Core;
    // 105 is listed without a reply and 199 is an unknown type, so neither adds data and only the
    // fixed bytes remain.
    LoadCore(Core, TSimFileBuilder(4, 1).Listed(105).Comp(199, Bytes({6})));
    EXPECT_EQ(Core.BuildDataFrame(0x80, 3, true).size(), 5);
}

TEST(SimDataFrame, TwoComponentsOfOneTypeBothGetData)
{
    TQKSimCore Core;
    LoadCore(Core, TSimFileBuilder()
                       .Comp(110, Bytes({6}) + Single(0) + Single(1))
                       .Comp(110, Bytes({8}) + Single(0) + Single(1)));
    // Both words carry the same wave, since it depends on the sample number alone; the point is
    // that each component writes at the position from its own reply.
    const QByteArray F = Core.BuildDataFrame(0, 40, false);
    EXPECT_EQ(WordAt(F, 6), Wave(1.4, 15, 13000, 40));
    EXPECT_EQ(WordAt(F, 8), Wave(1.4, 15, 13000, 40));
}

struct TRangeCase
{
    quint16 Type;
    quint8 Setting;
    qint64 Factor; // raw word = Factor x v, clamped to 16 bits
    quint8 Range;  // 0: the previous range byte
};

class SimRangeBytes : public ::testing::TestWithParam<TRangeCase>
{
};

TEST_P(SimRangeBytes, FollowTheRangeSetting)
{
    const TRangeCase C = GetParam();
    TQKSimCore Core;
    // 116 and 117 need four end values in their information reply, the other types of the table
    // two.
    const QByteArray Ends = C.Type == 116 || C.Type == 117 ? Single(1) + Single(2) + Single(3) + Single(4)
                                                           : Single(1) + Single(2);
    LoadCore(Core, TSimFileBuilder().Comp(C.Type, Bytes({6, 8}) + Ends));
    // first a fixed range 2, then the setting under test
    Core.RangeSettings[C.Type] = 2;
    // Moves the core on with range 2, so that a setting that reports no range of its own must
    // leave a 2 in the range byte. That is the value expected where Range is 0.
    Core.BuildDataFrame(0, 250, true);
    Core.RangeSettings[C.Type] = C.Setting;
    const qint64 N = 250;
    const QByteArray F = Core.BuildDataFrame(0, N, true);
    const qint64 V = Wave(0.3, 11, 3000, N);
    // At sample 250 V is 2236. Factor 10 gives 22360, while factors 100 and 1000 exceed 16 bits
    // and are held at 65535.
    EXPECT_EQ(WordAt(F, 6), qMin<qint64>(65535, C.Factor * V));
    EXPECT_EQ(GetByte(F, 8), C.Range == 0 ? 2 : C.Range);
}

INSTANTIATE_TEST_SUITE_P(Table, SimRangeBytes,
                         ::testing::Values(TRangeCase{115, 0, 10, 1}, TRangeCase{115, 1, 10, 1},
                                           TRangeCase{115, 2, 1, 2}, TRangeCase{115, 9, 1, 0},
                                           TRangeCase{142, 0, 1, 0}, TRangeCase{143, 1, 10, 1},
                                           TRangeCase{116, 0, 10, 1}, TRangeCase{116, 1, 1000, 1},
                                           TRangeCase{116, 2, 100, 2}, TRangeCase{117, 3, 10, 3},
                                           TRangeCase{117, 4, 1, 4}, TRangeCase{117, 5, 1, 0}));

TEST(SimDataFrame, RangeByteKeepsItsValuePerComponent)
{
    TQKSimCore Core;
    LoadCore(Core, TSimFileBuilder().Comp(142, Bytes({6, 8}) + Single(1) + Single(2)));
    // setting 0 is no automatic range for 142: the byte starts at 0 and keeps whatever was last reported
    Core.RangeSettings[142] = 0;
    EXPECT_EQ(GetByte(Core.BuildDataFrame(0, 1, true), 8), 0);
    Core.RangeSettings[142] = 1;
    EXPECT_EQ(GetByte(Core.BuildDataFrame(0, 2, true), 8), 1);
    Core.RangeSettings[142] = 0;
    EXPECT_EQ(GetByte(Core.BuildDataFrame(0, 3, true), 8), 1);
}

TEST(SimDataFrame, VolumeCounterRunsWrapsAndResets)
{
    TQKSimCore Core;
    LoadCore(Core, TSimFileBuilder().Comp(108, Bytes({6, 7})).Comp(136, Bytes({9, 10})));
    qint64 Total108 = 0;
    for (qint64 N = 0; N < 2000; ++N) {
        const QByteArray F = Core.BuildDataFrame(0, N, true);
        // The counter adds up the byte the frame itself carries. Above 65000 it starts at 0 and
        // the excess is lost: 64950 + 80 gives 0, not 30. With about 49 per frame, 2000 frames
        // come to roughly 98000, so the limit is passed once.
        Total108 += Wave(0.8, 15, 49, N);
        if (Total108 > 65000)
            Total108 = 0;
        ASSERT_EQ(GetByte(F, 6), Wave(0.8, 15, 49, N));
        ASSERT_EQ(WordAt(F, 7), Total108) << N;
        // 136 has its own wave, with 25 in place of 15, which shows that the two counters'
        // channels are not mixed up.
        ASSERT_EQ(GetByte(F, 9), Wave(0.8, 25, 49, N));
    }
    // frames for a memory or a repeat do not move the counter
    const QByteArray A = Core.BuildDataFrame(0, 5000, false);
    EXPECT_EQ(Core.BuildDataFrame(0, 5000, false), A);
    EXPECT_EQ(WordAt(A, 7), Total108);
    // Code 128 to type 108 resets its counter and is answered with code 129. The next frame is
    // built without moving on, so it must show exactly 0.
    EXPECT_EQ(Ask(Core, 108, 128), Head(108, 129));
    EXPECT_EQ(WordAt(Core.BuildDataFrame(0, 1, false), 7), 0);
}

TEST(SimDataFrame, FillingStopsAtTheFullLevelWithoutOverflow)
{
    TQKSimCore Core;
    LoadCore(Core, TSimFileBuilder().Comp(130, Bytes({6}) + WordToBE(65535) + B(10)));
    Ask(Core, 130, 128);
    // Stays outside the loop to catch a wrap: a step of 10 from 65530 would give 65540, which in
    // 16 bits is 4 and thus below the previous level.
    quint16 Last = 0;
    // At 10 per frame the full level takes about 6554 frames, so the bound of 10000 only ends the
    // loop if filling never stops.
    for (qint64 N = 0; Core.FillSpeed != 0 && N < 10000; ++N) {
        const quint16 Level = WordAt(Core.BuildDataFrame(0, N, true), 6);
        ASSERT_GE(Level, Last);
        Last = Level;
    }
    EXPECT_EQ(Core.FillSpeed, 0);
    EXPECT_EQ(Last, 65535);
    // Code 130 runs the level down again; it must stop at 0 and not wrap to a high value.
    Ask(Core, 130, 130);
    for (qint64 N = 0; Core.FillSpeed != 0 && N < 10000; ++N)
        Core.BuildDataFrame(0, N, true);
    EXPECT_EQ(Core.FillLevel, 0);
    EXPECT_EQ(WordAt(Core.BuildDataFrame(0, 1, false), 6), 0);
}

TEST(SimDataFrame, FillingMovesInSteps)
{
    TQKSimCore Core;
    LoadCore(Core, TSimFileBuilder().Comp(130, Bytes({6}) + WordToBE(50) + B(10)));
    Ask(Core, 130, 128);
    // The fifth frame reaches the full level of 50 and the sixth stays there with the speed back
    // at 0.
    const int Expected[] = {10, 20, 30, 40, 50, 50};
    for (int Level : Expected)
        EXPECT_EQ(WordAt(Core.BuildDataFrame(0, 0, true), 6), Level);
    EXPECT_EQ(Core.FillSpeed, 0);
}

TEST(SimRepeat, BeforeAnyFrameAFreshFrameWithStatusZero)
{
    TQKSimCore Core;
    LoadCore(Core, TSimFileBuilder(2, 1).Comp(108, Bytes({6, 7})));
    const QByteArray R = Ask(Core, 0, 18);
    QByteArray Expected = Core.BuildDataFrame(0, 0, false);
    // Index 2 counts from 0 and is the code byte: a repeat carries 21 where a data frame has 19.
    // The rest must match a frame for sample 0.
    Expected[2] = 21;
    EXPECT_EQ(R, Expected);
    EXPECT_EQ(GetByte(R, 4), 0);
}

TEST(SimRepeat, RepeatsTheLastFrameWithCode21AndMovesNothing)
{
    TQKSimCore Core;
    LoadCore(Core, TSimFileBuilder(2, 1).Comp(108, Bytes({6, 7})));
    Ask(Core, 0, 14);
    QByteArray Last;
    for (int K = 0; K < 3; ++K)
        Last = PayloadOf(Core.Tick());
    // Taken after the three ticks and before the repeats; a repeat that built a new frame would
    // add to the total and raise FrameCount above 3.
    const quint16 Volume = Core.VolumeTotals[108];
    QByteArray Expected = Last;
    Expected[2] = 21;
    EXPECT_EQ(Ask(Core, 0, 18), Expected);
    EXPECT_EQ(Ask(Core, 0, 18), Expected);
    EXPECT_EQ(Core.VolumeTotals[108], Volume);
    EXPECT_EQ(Core.FrameCount, 3);
}

TEST(SimChannels, DataWidthsAgreeWithTheCommandCodeTable)
{
    for (const TCompTypeLayout& L : CompTypeLayouts) {
        // Types without data bytes need no simulator row. For the others a differing width would
        // put the channels behind them at wrong positions.
        if (L.DataBytes == 0)
            continue;
        const TQKSimChannelRow* Row = FindSimChannel(L.Type);
        ASSERT_NE(Row, nullptr) << L.Type;
        EXPECT_EQ(Row->Width, L.DataBytes) << L.Type;
    }
}

TEST(SimDataFrame, AKelidorsBatteryByteTellsTheProgramItsLevel)
{
    TQKSimCore Core;
    LoadCore(Core, TSimFileBuilder(3, 3003).Comp(110, Bytes({6}) + Single(0) + Single(1)));
    // The estimator keeps what it learned from earlier bytes, so a single instance gets the
    // samples in order.
    TQKBatteryEstimator Battery;
    qint64 KnownAt = -1;
    for (qint64 N = 0; N < 3600; ++N) {
        const quint8 Volts = GetByte(Core.BuildDataFrame(0x80, N, false), 5);
        ASSERT_TRUE(Volts >= TQKBatteryEstimator::MinEstimateByte &&
                    Volts <= TQKBatteryEstimator::MaxEstimateByte)
            << N;
        // From the first sample at which the level is visible, it must remain so for the rest of
        // the 3600 samples, with the same level and the same shown voltage.
        const TQKBatteryDisplay Shown = Battery.ShowBattery(Volts, false, 9.8);
        if (KnownAt < 0 && Shown.AkkuVisible)
            KnownAt = N;
        if (KnownAt >= 0) {
            SCOPED_TRACE(N);
            ASSERT_TRUE(Shown.AkkuVisible) << "the level stays known";
            EXPECT_EQ(Shown.AkkuValue, 4);
            EXPECT_EQ(Shown.Voltage, "9.0") << "the lowered part is shown corrected";
        }
    }
    EXPECT_GE(KnownAt, 0);
    EXPECT_LT(KnownAt, 60) << "within the first minute";
}
