#include "SimTestFiles.h"

#include <gtest/gtest.h>

namespace {

QByteArray B(int V)
{
    return QByteArray(1, static_cast<char>(V));
}

// Runs the stream for Seconds and returns the status byte of every frame.
std::vector<quint8> Statuses(TQKSimCore& Core, int Seconds)
{
    std::vector<quint8> S;
    for (int K = 0; K < Seconds; ++K)
        S.push_back(GetByte(PayloadOf(Core.Tick()), 4));
    return S;
}

TSimFileBuilder Sampler(quint16 DeviceType)
{
    return TSimFileBuilder(DeviceType, 7)
        .Comp(104, Bytes({6, 2}))
        .Comp(130, Bytes({7}) + WordToBE(100) + B(5))
        .Listed(129)
        .Listed(132)
        .Comp(157, Bytes({9, 11}))
        .Listed(158)
        .Listed(162);
}

} // namespace

TEST(SimStatus, NoFramesWhileTheStreamIsStopped)
{
    TQKSimCore Core;
    LoadCore(Core, Sampler(1));
    EXPECT_TRUE(Core.Tick().isEmpty());
    Ask(Core, 0, 14);
    EXPECT_FALSE(Core.Tick().isEmpty());
    Ask(Core, 0, 16);
    EXPECT_TRUE(Core.Tick().isEmpty());
}

TEST(SimStatus, MemoryChangedOnceAtTheSixthFrame)
{
    TQKSimCore Core;
    LoadCore(Core, TSimFileBuilder().Comp(138, Bytes({6}) + Single(1)));
    Ask(Core, 0, 14);
    const std::vector<quint8> S = Statuses(Core, 300);
    for (size_t K = 0; K < S.size(); ++K)
        ASSERT_EQ(S[K], K == 5 ? 0xA0 : 0x80) << K;
    // the velocity channel's averaging changed with it
    EXPECT_EQ(Ask(Core, 138, 128), Head(138, 129) + B(15));
}

TEST(SimStatus, TripReportsTwoSecondsThenAdvancesTheCounter)
{
    TQKSimCore Core;
    LoadCore(Core, Sampler(1));
    Ask(Core, 0, 14);
    Statuses(Core, 6);
    EXPECT_EQ(Core.TripCounter, 1); // the first second ended the initial countdown
    for (int Trip = 0; Trip < 4; ++Trip) {
        ASSERT_EQ(Ask(Core, 104, 128), Head(104, 129));
        const std::vector<quint8> S = Statuses(Core, 3);
        EXPECT_EQ(S, (std::vector<quint8>{0x81, 0x81, 0x80})) << Trip;
        // the counter never passes the number of positions (2)
        EXPECT_EQ(Core.TripCounter, qMin(2, 2 + Trip)) << Trip;
        EXPECT_EQ(GetByte(Core.LastDataFrame, 6), Core.TripCounter);
    }
    Ask(Core, 104, 132);
    Statuses(Core, 1);
    EXPECT_EQ(Core.TripCounter, 0);
}

TEST(SimStatus, BitsAreCombinedNotAdded)
{
    TQKSimCore Core;
    LoadCore(Core, Sampler(1));
    Ask(Core, 0, 14);
    Statuses(Core, 6);
    Ask(Core, 130, 128); // filling sets 0x01
    Ask(Core, 104, 128); // so does the trip
    const std::vector<quint8> S = Statuses(Core, 4);
    // never 0x82: the configuration-changed bit would make the device re-read everything;
    // and the end of the trip leaves the filling's bit set
    EXPECT_EQ(S, (std::vector<quint8>{0x81, 0x81, 0x81, 0x81}));
    Ask(Core, 130, 132);
    EXPECT_EQ(Statuses(Core, 1)[0], 0x80);
}

TEST(SimStatus, ProgramAndRecordingBits)
{
    TQKSimCore Core;
    LoadCore(Core, Sampler(1));
    Ask(Core, 0, 14);
    Statuses(Core, 6);
    Ask(Core, 129, 128);
    EXPECT_EQ(Statuses(Core, 1)[0], 0x80 | 0x08 | 0x01); // the program fills as well
    Ask(Core, 132, 0);
    EXPECT_EQ(Statuses(Core, 1)[0], 0x80 | 0x08 | 0x10 | 0x01);
    Ask(Core, 129, 130);
    Ask(Core, 132, 135);
    EXPECT_EQ(Statuses(Core, 1)[0], 0x80);
}

class SimInjectionSampler : public ::testing::Test
{
  protected:
    TQKSimCore Core;
    void SetUp() override
    {
        LoadCore(Core, Sampler(15));
        Ask(Core, 0, 14);
    }
};

TEST_F(SimInjectionSampler, FlushingCycleRunsItsPhases)
{
    EXPECT_EQ(Core.TripPos, 50);
    EXPECT_EQ(Statuses(Core, 1)[0], 0x00);
    ASSERT_EQ(Ask(Core, 158, 132), Head(158, 133));
    const std::vector<quint8> S = Statuses(Core, 60);
    // phase 1 finds the valve at home, phase 2 pressurises the cylinder, phase 3 pumps 26 seconds
    EXPECT_EQ(S[0], 0x10);
    EXPECT_EQ(S[1], 0x30);
    EXPECT_EQ(S[2], 0x32);
    int Flushing = 0;
    size_t End = 0;
    for (size_t K = 0; K < S.size(); ++K)
        if (S[K] & 0x10) {
            ++Flushing;
            End = K;
        }
    EXPECT_GE(Flushing, 6);
    EXPECT_EQ(Flushing, static_cast<int>(End) + 1); // one unbroken run from the first second
    EXPECT_EQ(S[End + 1], 0x00);                    // phase 7 ends it and clears the cylinder alarm
    EXPECT_EQ(Core.MotorPhase, 0);
    EXPECT_EQ(Core.PumpPos, 260);
    EXPECT_EQ(Core.TripPos, 48);
    EXPECT_EQ(GetWordBE(Core.LastDataFrame, 9), 48);
    EXPECT_EQ(GetWordBE(Core.LastDataFrame, 11), 260);
}

TEST_F(SimInjectionSampler, HalfSettingStillEndsTheCycle)
{
    ASSERT_EQ(Ask(Core, 162, 25, B(2) + Single(24.5f)), Head(162, 24) + B(2) + Single(24.5f));
    Ask(Core, 158, 132);
    Statuses(Core, 120);
    EXPECT_EQ(Core.MotorPhase, 0);
    // nearest(24.5) is 24: home is 48, and the cycle leaves the valve two below it
    EXPECT_EQ(Core.TripPos, 46);
}

TEST_F(SimInjectionSampler, TripMotorMovesFiveASecond)
{
    Ask(Core, 158, 128); // open: towards 0
    const std::vector<quint8> S = Statuses(Core, 11);
    for (int K = 0; K < 9; ++K)
        EXPECT_EQ(S[K], 0x01) << K;
    EXPECT_EQ(S[9], 0x00); // the last step lands on the target
    EXPECT_EQ(Core.TripPos, 0);
    Ask(Core, 158, 130); // close: back to 2 x 25
    Statuses(Core, 2);
    Ask(Core, 158, 134); // stop where it is
    Statuses(Core, 3);
    EXPECT_EQ(Core.TripPos, 10);
    Ask(Core, 157, 136); // counter reset puts it back to 0 on the next second
    EXPECT_EQ(Statuses(Core, 1)[0], 0x00);
    EXPECT_EQ(Core.TripPos, 0);
}

TEST_F(SimInjectionSampler, PumpResetClearsTheCylinder)
{
    Ask(Core, 158, 132);
    Statuses(Core, 5);
    EXPECT_TRUE(Core.CylinderFlag);
    Ask(Core, 157, 138);
    const quint8 S = Statuses(Core, 1)[0];
    EXPECT_EQ(S & 0x20, 0);
    EXPECT_EQ(Core.PumpPos, 0);
}

TEST_F(SimInjectionSampler, ProgramSetsSamplerActive)
{
    Core.SimProgramActive = true;
    EXPECT_EQ(Statuses(Core, 1)[0], 0x08);
}
