/*
 * Compares the replies of the simulated instrument byte for byte with expected ones. Most tests
 * share a fixture that loads one instrument with many components, and the larger ones pass a table
 * of steps to Run, which sends them in order to the same core. State set by one row is therefore
 * visible to the rows below it. The tests at the end load small instruments of their own, for
 * device type 0 and for the file memory 139.
 */
#include "SimTestFiles.h"

#include <gtest/gtest.h>

namespace {

// Every step is sent at this one moment, so expected clock values can be exact.
constexpr TDateTime Now = 45000.0;

QByteArray W(quint16 V)
{
    return WordToBE(V);
}
QByteArray L(qint32 V)
{
    return LongToBE(V);
}
QByteArray B(int V)
{
    return QByteArray(1, static_cast<char>(V));
}

// An instrument with one component of most kinds; data positions 6..38.
TSimFileBuilder KitchenSink()
{
    // The order of the memories matters: 139 comes first and gets the generated contents, so 140,
    // 118 and 133 start empty. The Reply entries put a coefficient into the file: 107 is expected
    // to use its 0.75, while 110 must ignore its 9.0 and answer 3.0.
    return TSimFileBuilder(1, 42)
        .Comp(104, Bytes({6, 4}))
        .Listed(105)
        .Comp(106, Bytes({7, 9}) + Single(1000.0f))
        .Comp(107, Bytes({11, 12}))
        .Reply(107, 5, B(0) + Single(0.75f))
        .Comp(108, Bytes({14, 15}))
        .Comp(110, Bytes({17}) + Single(-2.0f) + Single(35.0f))
        .Reply(110, 5, B(0) + Single(9.0f))
        .Comp(115, Bytes({19, 21}) + Single(10.0f) + Single(100.0f))
        .Comp(116, Bytes({22, 24}) + Single(1) + Single(10) + Single(100) + Single(1000))
        .Listed(129)
        .Comp(130, Bytes({25}) + W(500) + B(20))
        .Comp(138, Bytes({27}) + Single(2.5f))
        .Listed(139)
        .Listed(140)
        .Comp(148, W(129) + W(159))
        .Comp(151, Bytes({31, 33}))
        .Listed(153)
        .Comp(157, Bytes({35, 37}))
        .Listed(158)
        .Listed(159)
        .Listed(160)
        .Listed(161)
        .Listed(162)
        .Listed(163)
        .Listed(166)
        .Listed(119)
        .Listed(149)
        .Listed(118)
        .Listed(133)
        .Listed(100);
}

// One command and its whole expected reply. Address is 0, a device address or a component type.
struct TStep
{
    const char* What;
    quint16 Address;
    quint8 Code;
    QByteArray Args;
    QByteArray Expected; // empty: no reply
};

class SimReplies : public ::testing::Test
{
  protected:
    // Each test gets a new fixture object and so a freshly loaded core; changes made in one test
    // do not reach another.
    TQKSimCore Core;
    void SetUp() override { LoadCore(Core, KitchenSink(), Now); }

    void Run(const std::vector<TStep>& Steps)
    {
        // Compared as hex text so that a failure prints readable bytes. A mismatch does not stop
        // the run, so one wrong row can make later rows that build on it fail as well.
        for (const TStep& S : Steps)
            EXPECT_EQ(Ask(Core, S.Address, S.Code, S.Args, Now).toHex(' '), S.Expected.toHex(' ')) << S.What;
    }
};

} // namespace

TEST_F(SimReplies, DeckUnitAndChannels)
{
    QByteArray List;
    // The configuration reply ends with the component types as words, in the order the core holds
    // them.
    for (quint16 T : Core.Config().SimCompTypes)
        List += W(T);
    // Rows that set something come before the rows that read it back, as with the clock of 105 and
    // the range of 115, so they cannot be reordered freely. The clock starts 30 minutes behind the
    // time of the command. Setting and reading often share a reply code: 115 answers both with 8,
    // 138 both with 129. Arguments cut short, such as 6 of the 7 clock bytes, and indexes out of
    // range, such as 9 for the nine coefficients of 106, get no reply.
    Run({
        {"identify", 0, 0, {}, Head(0, 1) + W(1) + W(42)},
        {"configuration", 1, 0, {}, W(1) + B(1) + List},
        {"configuration at any device address", 16, 0, {}, W(1) + B(1) + List},
        {"not a device address nor a type", 17, 0, {}, {}},
        {"start stream at any address", 106, 14, {}, Head(0, 15)},
        {"stop stream", 0, 16, {}, Head(0, 17)},
        {"104 info", 104, 0, {}, Head(104, 1) + Bytes({6, 4})},
        {"104 trip", 104, 128, {}, Head(104, 129)},
        {"104 half step", 104, 130, {}, Head(104, 131)},
        {"104 reset", 104, 132, {}, Head(104, 133)},
        {"104 unknown code", 104, 134, {}, {}},
        {"105 read clock", 105, 128, {}, Head(105, 129) + DateTimeToBcd7(Now - 30.0 / 1440)},
        {"105 set clock", 105, 130, DateTimeToBcd7(45001.5), Head(105, 131) + DateTimeToBcd7(45001.5)},
        {"105 clock keeps the set time", 105, 128, {}, Head(105, 129) + DateTimeToBcd7(45001.5)},
        {"105 set clock cut short", 105, 130, DateTimeToBcd7(45001.5).left(6), {}},
        {"106 info", 106, 0, {}, Head(106, 1) + Bytes({7, 9}) + Single(1000.0f)},
        {"106 coefficient 0", 106, 4, B(0), Head(106, 5) + B(0) + Single(-5153.26f)},
        {"106 coefficient beyond its count", 106, 4, B(9), {}},
        {"106 coefficient without index", 106, 4, {}, {}},
        {"106 set coefficient cut short", 106, 6, B(2) + Single(1.5f).left(3), {}},
        {"107 info", 107, 0, {}, Head(107, 1) + Bytes({11, 12})},
        {"107 answers for coefficient 0 whatever is asked", 107, 4, B(3),
         Head(107, 5) + B(0) + Single(0.75f)},
        {"108 reset volume", 108, 128, {}, Head(108, 129)},
        {"108 coefficient", 108, 4, B(0), Head(108, 5) + B(0) + Single(0.0f)},
        {"110 info", 110, 0, {}, Head(110, 1) + B(17) + Single(-2.0f) + Single(35.0f)},
        {"110 ignores the file's coefficient", 110, 4, B(0), Head(110, 5) + B(0) + Single(3.0f)},
        {"110 coefficient 2", 110, 4, B(2), Head(110, 5) + B(2) + Single(3e-8f)},
        {"115 info", 115, 0, {}, Head(115, 1) + Bytes({19, 21}) + Single(10) + Single(100)},
        {"115 get range", 115, 20, {}, Head(115, 8) + B(1)},
        {"115 set range", 115, 7, B(2), Head(115, 8) + B(2)},
        {"115 range kept", 115, 20, {}, Head(115, 8) + B(2)},
        {"116 info",
         116,
         0,
         {},
         Head(116, 1) + Bytes({22, 24}) + Single(1) + Single(10) + Single(100) + Single(1000)},
        {"116 coefficient 7", 116, 4, B(7), Head(116, 5) + B(7) + Single(0.0014285f)},
        {"130 info", 130, 0, {}, Head(130, 1) + B(25) + W(500) + B(20)},
        {"130 fill", 130, 128, {}, Head(130, 129)},
        {"130 empty", 130, 130, {}, Head(130, 131)},
        {"130 stop", 130, 132, {}, Head(130, 133)},
        {"138 info", 138, 0, {}, Head(138, 1) + B(27) + Single(2.5f)},
        {"138 cycle", 138, 128, {}, Head(138, 129) + B(20)},
        {"138 set cycle", 138, 130, B(7), Head(138, 129) + B(7)},
        {"138 coefficient 1", 138, 4, B(1), Head(138, 5) + B(1) + Single(0.273376f)},
        {"151 info", 151, 0, {}, Head(151, 1) + Bytes({31, 33})},
        {"151 zero pitch", 151, 128, {}, Head(151, 5) + B(0) + Single(32768.0f)},
        {"151 zero roll", 151, 129, {}, Head(151, 5) + B(2) + Single(32768.0f)},
        {"100 never answers", 100, 0, {}, {}},
        {"a type that is not listed", 111, 0, {}, {}},
    });
}

// Parameters are addressed by index, and the tables pin down where the valid range ends: 0 and 1
// for 129, only 0 for 159, up to 12 for the settings of 162 and up to 24 for the times of 119. 153
// is different and answers for index 0 even when asked for 5.
TEST_F(SimReplies, ProgramsSchedulesAndMotors)
{
    // Starting 129 also changes the state 166 reports, so the 166 row has to stand between start
    // and stop. For 148 the information query has a side effect: after member 4 was selected it
    // puts the selection back to 1. Parameters of 160 are words, while those of 129, 159 and 161
    // are four-byte floats.
    Run({
        {"129 info", 129, 0, {}, Head(129, 1) + W(100)},
        {"129 state", 129, 2, {}, Head(129, 3) + B(0)},
        {"129 parameter 0", 129, 9, B(0), Head(129, 10) + B(0) + Single(0.5f)},
        {"129 parameter 1", 129, 9, B(1), Head(129, 10) + B(1) + Single(100.0f)},
        {"129 parameter 2 is silent", 129, 9, B(2), {}},
        {"129 set parameter 2 is silent", 129, 11, B(2) + Single(3), {}},
        {"129 set parameter 1", 129, 11, B(1) + Single(80.0f), Head(129, 10) + B(1) + Single(80.0f)},
        {"129 start", 129, 128, {}, Head(129, 129)},
        {"129 state running", 129, 2, {}, Head(129, 3) + B(1)},
        {"166 shares the program flag", 166, 2, {}, Head(166, 3) + B(1)},
        {"129 stop", 129, 130, {}, Head(129, 131)},
        {"148 info", 148, 0, {}, Head(148, 1) + W(129) + W(159)},
        {"148 state", 148, 2, {}, Head(148, 3) + B(1)},
        {"148 select", 148, 22, B(4), Head(148, 3) + B(4)},
        {"148 info selects the first member again", 148, 0, {}, Head(148, 1) + W(129) + W(159)},
        {"148 state after info", 148, 2, {}, Head(148, 3) + B(1)},
        {"153 times", 153, 9, B(5), Head(153, 10) + B(0) + Bytes({0x12, 0x00, 12, 0})},
        {"153 set times", 153, 11, B(0) + Bytes({0x08, 0x30, 9, 15}),
         Head(153, 10) + B(0) + Bytes({0x08, 0x30, 9, 15})},
        {"157 info", 157, 0, {}, Head(157, 1) + Bytes({35, 37})},
        {"157 pump half step", 157, 128, {}, Head(157, 129)},
        {"157 pump counter reset", 157, 138, {}, Head(157, 139)},
        {"157 trip half step", 157, 130, {}, Head(157, 131)},
        {"157 trip counter reset", 157, 136, {}, Head(157, 137)},
        {"158 open", 158, 128, {}, Head(158, 129)},
        {"158 close", 158, 130, {}, Head(158, 131)},
        {"158 flushing", 158, 132, {}, Head(158, 133)},
        {"158 stop", 158, 134, {}, Head(158, 135)},
        {"158 unknown", 158, 136, {}, {}},
        {"159 parameter", 159, 9, B(0), Head(159, 10) + B(0) + Single(100.0f)},
        {"159 parameter 1 is silent", 159, 9, B(1), {}},
        {"161 parameter", 161, 9, B(0), Head(161, 10) + B(0) + Single(10.0f)},
        {"160 set parameter 1", 160, 11, B(1) + W(300), Head(160, 10) + B(1) + W(300)},
        {"160 parameter 0", 160, 9, B(0), Head(160, 10) + B(0) + W(0)},
        {"160 parameter 2 is silent", 160, 9, B(2), {}},
        {"159 start", 159, 128, {}, Head(159, 129)},
        {"159 stop", 159, 130, {}, Head(159, 131)},
        {"162 state", 162, 2, {}, Head(162, 3) + B(66)},
        {"162 set state", 162, 22, B(3), Head(162, 3) + B(3)},
        {"162 setting 2", 162, 23, B(2), Head(162, 24) + B(2) + Single(25.0f)},
        {"162 setting 13 is silent", 162, 23, B(13), {}},
        {"162 set setting 12", 162, 25, B(12) + Single(0.0f), Head(162, 24) + B(12) + Single(0.0f)},
        {"163 state", 163, 2, {}, Head(163, 3) + B(1)},
        {"163 set state", 163, 22, B(0), Head(163, 3) + B(0)},
        {"163 pressure 3", 163, 9, B(3), Head(163, 10) + B(3) + Single(2200.0f)},
        {"166 pressure 1", 166, 9, B(1), Head(166, 10) + B(1) + Single(2400.0f)},
        {"166 pressure 2", 166, 9, B(2), Head(166, 10) + B(2) + Single(0.0f)},
        {"119 time 1", 119, 9, B(1), Head(119, 10) + B(1) + DateTimeToBcd7(40500.7)},
        {"119 set time 24", 119, 11, B(24) + DateTimeToBcd7(45000.25),
         Head(119, 10) + B(24) + DateTimeToBcd7(45000.25)},
        {"119 time 25 is silent", 119, 9, B(25), {}},
        {"119 set time cut short", 119, 11, B(3) + DateTimeToBcd7(45000.25).left(5), {}},
        {"149 entry 2", 149, 9, B(2), Head(149, 10) + B(2) + W(24) + B(17)},
    });
}

TEST_F(SimReplies, Memories)
{
    // 139 holds 40 files of 800 bytes, 32000 in all, and its file numbers run from 1, so 0 and 41
    // are silent. A block at 31900 has 100 bytes left in the memory, zero after the erase in the
    // row before, and is filled up to 128 with 255. The empty 140 behaves differently: it answers
    // zeros even at 40000, beyond its 1000 x 32 bytes.
    Run({
        {"118 geometry", 118, 0, {}, Head(118, 1) + L(1048576) + W(128)},
        {"118 used bytes", 118, 128, {}, Head(118, 129) + L(0)},
        {"118 beyond its size is silent", 118, 131, L(1048576), {}},
        {"118 read cut short", 118, 131, L(0).left(3), {}},
        {"118 does not record", 118, 133, {}, {}},
        {"133 has no block read", 133, 131, L(0), {}},
        {"139 geometry", 139, 0, {}, Head(139, 1) + W(40) + W(800) + W(128)},
        {"139 file 0 is silent", 139, 130, W(0), {}},
        {"139 file 41 is silent", 139, 130, W(41), {}},
        {"139 erase file 3", 139, 130, W(3), Head(139, 131) + W(3)},
        {"139 beyond its length is silent", 139, 132, L(32000), {}},
        {"139 erase", 139, 128, {}, Head(139, 129)},
        {"139 last block filled up", 139, 132, L(31900),
         Head(139, 133) + L(31900) + QByteArray(100, 0) + QByteArray(28, '\xFF')},
        {"140 geometry", 140, 0, {}, Head(140, 1) + W(1000) + W(32) + W(128)},
        {"140 empty memory answers zeros", 140, 132, L(40000),
         Head(140, 133) + L(40000) + QByteArray(128, 0)},
        {"140 erase", 140, 128, {}, Head(140, 129)},
        {"140 erased length", 140, 132, L(896), Head(140, 133) + L(896) + QByteArray(128, 0)},
    });
    // a recording memory's information query switches recording on
    EXPECT_FALSE(Core.SimRecording);
    // Code 0 only asks for the geometry elsewhere, but on 133 it also starts recording, so it must
    // not be sent as a harmless probe.
    EXPECT_EQ(Ask(Core, 133, 0), Head(133, 1) + L(1048576) + W(128));
    EXPECT_TRUE(Core.SimRecording);
    // Switching off is answered with 136 and has to be done explicitly.
    EXPECT_EQ(Ask(Core, 133, 135), Head(133, 136));
    EXPECT_FALSE(Core.SimRecording);
}

TEST_F(SimReplies, ShortOrUnknownFramesGetNoReply)
{
    // Zero bytes of length 0 to 4, all too short for a command. Unknown codes and addresses are
    // covered by the tables above.
    for (int Size = 0; Size < 5; ++Size)
        EXPECT_TRUE(Core.HandleCommand(QByteArray(Size, '\0'), Now).isEmpty()) << Size;
}

TEST_F(SimReplies, CoefficientWriteThenRead)
{
    // A write (6) is answered like a read (4), with code 5, the index and the value. The separate
    // read afterwards shows that the value was really stored and not just echoed.
    EXPECT_EQ(Ask(Core, 106, 6, B(2) + Single(1.5f)), Head(106, 5) + B(2) + Single(1.5f));
    EXPECT_EQ(Ask(Core, 106, 4, B(2)), Head(106, 5) + B(2) + Single(1.5f));
    // 107 stores into its one coefficient whatever index was named
    EXPECT_EQ(Ask(Core, 107, 6, B(5) + Single(4.0f)), Head(107, 5) + B(0) + Single(4.0f));
    // Index 5 was written but 0 was named in the reply, and reading 0 returns the 4.0.
    EXPECT_EQ(Ask(Core, 107, 4, B(0)), Head(107, 5) + B(0) + Single(4.0f));
}

TEST_F(SimReplies, ZeroPressureStoresCoefficientSix)
{
    // A value other than zero is stored first, so that the zero read at the end can only come from
    // the zeroing command.
    Ask(Core, 106, 6, B(6) + Single(12.0f));
    // Code 128 is answered like a read of coefficient 6.
    EXPECT_EQ(Ask(Core, 106, 128), Head(106, 5) + B(6) + Single(0.0f));
    EXPECT_EQ(Ask(Core, 106, 4, B(6)), Head(106, 5) + B(6) + Single(0.0f));
}

TEST_F(SimReplies, SettingsSurviveANewActivation)
{
    Ask(Core, 106, 6, B(1) + Single(7.0f));
    Ask(Core, 115, 7, B(2));
    // A second run, started a day later, must keep what was set by command: 7.0 for the
    // coefficient and range 2, where a freshly loaded core reports range 1.
    Core.StartRun(Now + 1);
    EXPECT_EQ(Ask(Core, 106, 4, B(1)), Head(106, 5) + B(1) + Single(7.0f));
    EXPECT_EQ(Ask(Core, 115, 20), Head(115, 8) + B(2));
}

TEST(SimDeviceTypeZero, ConfigurationQueryIsTheIdentifyRequest)
{
    // device type 0 would be asked for its configuration at address 0, which is the identify request
    TQKSimCore Core;
    LoadCore(Core, TSimFileBuilder(0, 9).Comp(109, Bytes({6})));
    // The reply holds type 0 and number 9 and no component list, so the identify request takes
    // precedence.
    EXPECT_EQ(Ask(Core, 0, 0), Head(0, 1) + WordToBE(0) + WordToBE(9));
}

TEST(SimFileMemory, ErasingOneFileKeepsTheOthers)
{
    TQKSimCore Core;
    LoadCore(Core, TSimFileBuilder().Listed(139));
    // Reads one block of 139 and drops the 3-byte head and the 4-byte address.
    auto Read = [&](int A) { return Ask(Core, 139, 132, LongToBE(A)).mid(7); };
    // File N starts at (N - 1) x 800, so file 2 is at 800, file 3 at 1600 and file 4 at 2400. Both
    // neighbours are read before the erase to have something to compare with.
    const QByteArray File2 = Read(800);
    const QByteArray File4 = Read(2400);
    ASSERT_EQ(File2.size(), 128);
    EXPECT_NE(File2, QByteArray(128, 0));
    // File 3 must hold something beforehand, or the zeros after the erase would prove nothing.
    EXPECT_NE(Read(1600), QByteArray(128, 0));
    ASSERT_EQ(Ask(Core, 139, 130, WordToBE(3)), Head(139, 131) + WordToBE(3));
    // The first and the last block of the file are checked, 1600 and 2400 - 128 = 2272, so an
    // erase that stops short or runs over shows up here or in file 4.
    EXPECT_EQ(Read(1600), QByteArray(128, 0));
    EXPECT_EQ(Read(2272), QByteArray(128, 0)); // the last block of file 3
    EXPECT_EQ(Read(800), File2);
    EXPECT_EQ(Read(2400), File4);
}

TEST(SimFileMemory, EntriesAreDatedByTheirBand)
{
    TQKSimCore Core;
    const TDateTime T = 45000.5;
    LoadCore(Core, TSimFileBuilder().Listed(139), T);
    const QByteArray First = Ask(Core, 139, 132, LongToBE(0)).mid(7);
    // An entry has 8 bytes: the first 6 of the 7 BCD date bytes, then a word. For entry 1 the date
    // is 22 + 1 + 0.25 days before the load, 44977.25.
    EXPECT_EQ(First.left(6), DateTimeToBcd7(T - 22 - 1 - 0.25).left(6));
    // Position 7 counts from 1 and is the word right behind the date.
    EXPECT_EQ(GetWordBE(First, 7), SimWave(0.8, 15, 120, 1));
    // entry 101 at byte 800 begins the second band
    const QByteArray Second = Ask(Core, 139, 132, LongToBE(800)).mid(7);
    // 100 entries of 8 bytes precede this one. Its band takes off 18 days and 0.75 instead of 22
    // and 0.25, and with the entry number 101 the date is 44880.75.
    EXPECT_EQ(Second.left(6), DateTimeToBcd7(T - 18 - 101 - 0.75).left(6));
}
