/*
 * Tests how the real time clock component reads the instrument's clock while it is being
 * constructed and leaves the difference to the computer's time in the device. The fixture replaces
 * the computer's time by a fixed one and the simulated or scripted device supplies the other side,
 * so expected offsets are exact. Device state such as replaying, type and simulator must therefore
 * be set before the component is made. The last test uses the real device object, whose offset the
 * component reads and writes.
 */
#include "MemorySimDevice.h"

#include "QKDevice.h"
#include "controlling/QKClock105.h"

namespace {

// TDateTime counts in days, so a difference divided by this gives seconds.
constexpr TDateTime Second = 1.0 / 86400.0;

// The computer's time for the clock's constructor, restored after each test.
class Clock105 : public ControllingTypesTest
{
  protected:
    TDateTime ComputerNow = EncodeDate(2026, 6, 1) + EncodeTime(12, 30, 15, 0);
    const QByteArray ClockQuery = CompPayload(105, cmdGetClock);

    void SetUp() override
    {
        ControllingTypesTest::SetUp();
        // The source reads ComputerNow at each call, so a test may change the time after SetUp and
        // before it makes the component.
        TQK105::SetNowSource([this] { return ComputerNow; });
    }
    // The installed function holds a pointer to this fixture and must be gone before the fixture
    // is destroyed.
    void TearDown() override { TQK105::SetNowSource(nullptr); }
};

// The offset is computer minus instrument: an instrument 2 s behind gives +2, one 2 s ahead gives
// -2. A difference of 0.99 s counts as none, but 0.99999999 s counts as a full second, so that
// rounding in the day fractions cannot hide a real one.
TEST(Clock105Offset, IsZeroBelowOneSecondAndTheDifferenceOtherwise)
{
    const TDateTime T = EncodeDate(2026, 6, 1) + EncodeTime(12, 0, 0, 0);
    const struct
    {
        TDateTime Instrument;
        double ExpectedSeconds;
    } Cases[] = {
        {T, 0},
        {T - 2 * Second, 2},
        {T + 2 * Second, -2},
        {T - 0.5 * Second, 0},
        {T + 0.99 * Second, 0},
        {T - 1.001 * Second, 1.001},
        {T - 1.0, 86400},
        {T - Second, 1},
        {T + Second, -1},
        {T - 0.99999999 * Second, 1},
    };
    for (const auto& C : Cases)
        EXPECT_NEAR(TQK105::ClockOffset(T, C.Instrument) / Second, C.ExpectedSeconds, 1e-4)
            << C.ExpectedSeconds;
}

TEST_F(Clock105, ReadsTheInstrumentClockOnceWithoutRecordAndKeepsTheDifference)
{
    // The instrument runs 2 s behind the computer, hence the offset of +2 s below.
    Device.Core.SimClock = ComputerNow - 2 * Second;
    TQK105 C(Device);
    EXPECT_EQ(C.CompType, 105);
    EXPECT_EQ(C.CompName, QStringLiteral("Real Time Clock"));
    ASSERT_EQ(Device.Sent.size(), 1u);
    // The middle byte 0x69 is 105, the component's type.
    EXPECT_EQ(Device.Sent[0].toHex(' '), QByteArray("00 69 80"));
    // Not a configuration record: a replayed file holds nothing for it.
    EXPECT_TRUE(C.ConfigText.isEmpty());
    EXPECT_NEAR(Device.Offset / Second, 2.0, 1e-4);
    EXPECT_EQ(C.DeviceClockOffset(), Device.Offset);
    EXPECT_TRUE(C.Enabled);
    EXPECT_EQ(Device.RecordSize, 0);
}

TEST_F(Clock105, AClockThatAgreesInWholeSecondsGivesZero)
{
    Device.Core.SimClock = ComputerNow;
    TQK105 C(Device);
    EXPECT_EQ(Device.Offset, 0.0);
}

TEST_F(Clock105, AClockOneSecondOffIsNeverTakenForZero)
{
    // Every second of a day, through the instrument's BCD form.
    const TDateTime Day = EncodeDate(2031, 12, 31);
    // 97 has no common factor with 60, so the 891 samples meet every second of the minute. The
    // first has the instrument at exactly midnight.
    for (int S = 1; S < 86400; S += 97) {
        ComputerNow = Day + S * Second;
        // The round trip through seven BCD bytes drops the fraction's rounding error from one side
        // only, so the difference can fall just short of a second and must still count.
        const TDateTime Instrument = Bcd7ToDateTime(DateTimeToBcd7(ComputerNow - Second), 1);
        ASSERT_NEAR(TQK105::ClockOffset(ComputerNow, Instrument) / Second, 1.0, 1e-3) << S;
    }
}

TEST_F(Clock105, ARequeryAsksNothingSoTheConfigurationNeverChanges)
{
    TQK105 C(Device);
    // Forgets the query the constructor sent, so only the requery is judged.
    Device.Sent.clear();
    EXPECT_FALSE(C.RequeryConfiguration());
    EXPECT_TRUE(Device.Sent.empty());
}

TEST_F(Clock105, AReplayedFileSendsNothingAndKeepsOffsetZero)
{
    Device.IsReplaying = true;
    TQK105 C(Device);
    EXPECT_TRUE(Device.Sent.empty());
    EXPECT_EQ(Device.Offset, 0.0);
    EXPECT_TRUE(C.Enabled);
}

TEST_F(Clock105, AStoredFileOfTheInjectionSamplerShowsTheRowDisabled)
{
    Device.IsReplaying = true;
    Device.Type = TQK105::InjectionSamplerDeviceType;
    TQK105 C(Device);
    // The device needs the component in its list for the mouse click; the list holds a plain
    // pointer, so it is emptied before C is destroyed.
    Device.Comps = {&C};
    EXPECT_FALSE(C.Enabled);
    RegisterDialog(105);
    // A dialog is registered and controlling is on, so the disabled row is what keeps the form
    // from opening.
    Device.Controlling = true;
    C.MouseDown({Qt::LeftButton, Qt::NoModifier, QPoint(10, 5)});
    EXPECT_EQ(C.ControllingForm, nullptr);
    Device.Comps.clear();
}

TEST_F(Clock105, TheInjectionSamplerOnlineIsEnabledAndOpensItsDialog)
{
    Device.Type = TQK105::InjectionSamplerDeviceType;
    TQK105 C(Device);
    Device.Comps = {&C};
    EXPECT_TRUE(C.Enabled);
    ASSERT_NE(OpenInControllingMode(C), nullptr);
    EXPECT_EQ(Forms.back()->Caption, QStringLiteral("Real Time Clock []"));
    Device.Comps.clear();
}

TEST_F(Clock105, WithNeitherSimulatorNorPortNothingIsSent)
{
    Device.SimActive = false;
    TQK105 C(Device);
    EXPECT_TRUE(Device.Sent.empty());
    EXPECT_EQ(Device.Offset, 0.0);
}

TEST_F(Clock105, AFailedOrUnusableClockReadLeavesOffsetZero)
{
    // Five seconds off, so a reply wrongly accepted would leave an offset other than 0.
    const QByteArray Bcd = DateTimeToBcd7(ComputerNow - 5 * Second);
    const struct
    {
        const char* What;
        bool Fails;
        QByteArray Reply;
    } Cases[] = {
        {"no reply", true, {}},
        {"accepted code 5 instead of the clock", false, CompPayload(105, 0x05, Bcd)},
        {"short clock", false, CompPayload(105, TQK105::rcClock, Bcd.left(6))},
        {"another address", false, CompPayload(106, TQK105::rcClock, Bcd)},
        {"no valid date", false, CompPayload(105, TQK105::rcClock, QByteArray(7, '\0'))},
        {"not a BCD date", false, CompPayload(105, TQK105::rcClock, QByteArray(7, '\x99'))},
    };
    for (const auto& Case : Cases) {
        // Both tables are emptied for each case, or the failure set for the first case would still
        // apply to the later ones.
        Device.Failing.clear();
        Device.Forced.clear();
        if (Case.Fails)
            Device.Failing.insert(ClockQuery);
        else
            Device.Forced[ClockQuery] = Case.Reply;
        // A start value that no case can produce shows that the constructor itself writes the 0.
        Device.Offset = 99.0;
        TQK105 C(Device);
        EXPECT_EQ(Device.Offset, 0.0) << Case.What;
    }
}

TEST_F(Clock105, ADeviceThatKeepsNoOffsetIsAskedButNothingIsKept)
{
    // The fake of the channel tests keeps no offset; its instrument is silent.
    TTypesDevice Plain(Dir.filePath("Other.INI"));
    Plain.Answer(ClockQuery, CompPayload(105, TQK105::rcClock, DateTimeToBcd7(ComputerNow)));
    TQK105 C(Plain);
    // Exactly one query: the component asks before it is known that the offset has nowhere to go.
    EXPECT_EQ(Plain.Sent, std::vector<QByteArray>{ClockQuery});
    EXPECT_TRUE(C.ConfigText.isEmpty());
    EXPECT_EQ(C.DeviceClockOffset(), 0.0);
}

} // namespace

namespace {

// The device object keeps the offset that its recorded start times use.
TEST(Clock105OnTheDevice, SetsTheDevicesOffsetToZeroWhenNothingAnswers)
{
    TQKDevice Device;
    // Starts away from 0, so the check below proves that making the component resets it, even for
    // a replayed file.
    Device.DeviceClockOffset = 5.0;
    Device.Replaying = true;
    {
        TQK105 C(Device.Context());
        EXPECT_EQ(Device.DeviceClockOffset, 0.0);
        Device.DeviceClockOffset = 3.0;
        // The component returns the device's present value and keeps no copy: 3.0 was set after it
        // was made.
        EXPECT_EQ(C.DeviceClockOffset(), 3.0);
    }
    // Without simulator or port the read fails and the offset stays 0.
    Device.Replaying = false;
    // The device still holds 3.0 here, so the 0 below comes from the failed read.
    TQK105 C(Device.Context());
    EXPECT_EQ(Device.DeviceClockOffset, 0.0);
}

} // namespace
