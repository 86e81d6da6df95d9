// The configuration queries of the measured channel types: the information
// query first, then the coefficients by index, each answered query one
// record of ConfigText, byte for byte; and what each type learns.
#include "TypesFakes.h"

#include "QKComponentTypes.h"
#include "comp/QKComponentRegistry.h"
#include "comp/QKDevCompMonitoring.h"

#include <gtest/gtest.h>

namespace {

// One channel type: what the instrument answers about it and what the channel must have learnt
// afterwards. RecordBytes is what the type adds to the device's record size.
struct TConfigCase
{
    quint16 Type;
    QByteArray InfoData; // reply data after the reply code
    int Coefficients;
    int RecordBytes;
    quint8 RawPos1, RawPos2;
    double RangeMin, FullScale;
    int DefaultDecimals;
};

QByteArray Single(float F)
{
    return SingleToBE(F);
}

const std::vector<TConfigCase>& Cases()
{
    // A raw position is the position byte less 3: 07 gives 4 and 0b gives 8; RawPos2 stays 0 for
    // types with one position. After the positions come one single for the full scale, or two for
    // the minimum and the full scale. For 104 the second byte is no position but the full scale,
    // 0c being 12. A slightly smaller range can add a decimal: 1000 has 1, 999.9 has 2.
    static const std::vector<TConfigCase> C = {
        {106, QByteArray::fromHex("0709") + Single(1000.0f), 9, 4, 4, 6, 0, 1000, 1},
        {131, QByteArray::fromHex("0709") + Single(999.9f), 10, 4, 4, 6, 0, 999.9f, 2},
        {135, QByteArray::fromHex("0b0d") + Single(200.0f), 9, 4, 8, 10, 0, 200, 2},
        {110, QByteArray::fromHex("07") + Single(-2.0f) + Single(35.0f), 3, 2, 4, 0, -2, 35, 3},
        {111, QByteArray::fromHex("09") + Single(2.0f), 3, 2, 6, 0, 0, 2, 4},
        {137, QByteArray::fromHex("0b") + Single(-500.0f) + Single(500.0f), 2, 2, 8, 0, -500, 500, 1},
        {138, QByteArray::fromHex("0d") + Single(10.0f), 3, 4, 10, 0, 0, 10, 3},
        {107, QByteArray::fromHex("0708"), 1, 3, 4, 5, 0, 65000, 0},
        {108, QByteArray::fromHex("0708"), 1, 3, 4, 5, 0, 65000, 0},
        {134, QByteArray::fromHex("0708"), 1, 3, 4, 5, 0, 65000, 0},
        {136, QByteArray::fromHex("0708"), 1, 3, 4, 5, 0, 65000, 0},
        {109, QByteArray::fromHex("07"), 0, 1, 4, 0, 0, 9.9, 1},
        {104, QByteArray::fromHex("070c"), 0, 1, 4, 0, 0, 12, 0},
        {128, QByteArray::fromHex("07"), 0, 1, 4, 0, 0, 1, 0},
    };
    return C;
}

class ChannelConfigQueries : public TypesTest
{
  protected:
    void SetUp() override { RegisterAllComponentTypes(); }
    // Hands the new component to the caller. The result is null if the type is no monitoring
    // channel, so the tests check it before use.
    std::unique_ptr<TQKDevCompMonitoring> Create(quint16 Type)
    {
        return std::unique_ptr<TQKDevCompMonitoring>(
            dynamic_cast<TQKDevCompMonitoring*>(QKComponentRegistry::Create(Type, Device)));
    }
};

} // namespace

TEST_F(ChannelConfigQueries, InformationThenCoefficientsByIndexRecordedByteForByte)
{
    // All types run on the same device, so the sent queries, the scripted answers and the record
    // size are cleared before each one.
    for (const TConfigCase& C : Cases()) {
        SCOPED_TRACE(C.Type);
        Device.Sent.clear();
        Device.Script.clear();
        Device.RecordSize = 0;
        // The answers must be in place before Create, because the channel sends its queries in its
        // constructor.
        AnswerChannel(Device, C.Type, C.InfoData, C.Coefficients);
        auto Channel = Create(C.Type);
        ASSERT_TRUE(Channel);

        std::vector<QByteArray> Expected{InfoQuery(C.Type)};
        QByteArray Records = Record(InfoReply(C.Type, C.InfoData));
        for (int I = 0; I < C.Coefficients; ++I) {
            Expected.push_back(CoefQuery(C.Type, quint8(I)));
            Records += Record(CoefReply(C.Type, quint8(I), 1.0f + I));
        }
        EXPECT_EQ(Device.Sent, Expected);
        EXPECT_EQ(Channel->ConfigText.toHex(), Records.toHex());
        EXPECT_EQ(Device.RecordSize, C.RecordBytes);
        EXPECT_EQ(Channel->RawPos1, C.RawPos1);
        EXPECT_EQ(Channel->RawPos2, C.RawPos2);
        EXPECT_NEAR(Channel->RangeMin[0], C.RangeMin, 1e-4);
        EXPECT_NEAR(Channel->FullScale[0], C.FullScale, 1e-4);
        EXPECT_EQ(Channel->DefaultDecimals, C.DefaultDecimals);
        for (int I = 0; I < C.Coefficients; ++I)
            EXPECT_FLOAT_EQ(Channel->Coefficients[I], 1.0f + I);

        // The rebuilt calibration records equal the instrument's replies.
        const QByteArray Before = Channel->ConfigText;
        Channel->RebuildCalibrationRecords();
        EXPECT_EQ(Channel->ConfigText.toHex(), Before.toHex());

        // A requery of unchanged replies reports no change and sends the same.
        AnswerChannel(Device, C.Type, C.InfoData, C.Coefficients);
        // Drops the queries of the constructor, so that the comparison below covers the requery
        // alone.
        Device.Sent.clear();
        EXPECT_FALSE(Channel->RequeryConfiguration());
        EXPECT_EQ(Device.Sent, Expected);
    }
}

// Nothing is scripted, so each query fails. Some types stop after the first: 106, 131 and 134 send
// 1 query although they have coefficients. Others go on: 110 sends 1 + 3 = 4, 137 sends 1 + 2 = 3
// and 107 sends 1 + 1 = 2. A failed query leaves no record and the raw position stays 0.
TEST_F(ChannelConfigQueries, FailedInformationQueryPerType)
{
    // Which queries follow a failed information query.
    const struct
    {
        quint16 Type;
        int QueriesSent;
    } Cases[] = {{106, 1}, {131, 1}, {110, 4}, {111, 4}, {137, 3}, {107, 2}, {134, 1}, {109, 1}, {104, 1}};
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Type);
        Device.Sent.clear();
        Device.Script.clear();
        auto Channel = Create(C.Type);
        ASSERT_TRUE(Channel);
        EXPECT_EQ(int(Device.Sent.size()), C.QueriesSent);
        EXPECT_TRUE(Channel->ConfigText.isEmpty());
        EXPECT_EQ(Channel->RawPos1, 0);
        if (C.Type != 107) { // its scaling follows coefficient 0 in any case
            EXPECT_EQ(Channel->FullScale[0], 0.0);
        }
    }
}

TEST_F(ChannelConfigQueries, FailedCoefficientIsSkippedInTheConstructorAndEndsARequery)
{
    // Six bytes of data: two positions and the full scale as a single.
    const QByteArray Info = QByteArray::fromHex("0709") + SingleToBE(500.0f);
    Device.Answer(InfoQuery(106), InfoReply(106, Info));
    for (int I = 0; I < 9; ++I)
        if (I != 3)
            Device.Answer(CoefQuery(106, I), CoefReply(106, I, 2.0f));
    auto P = Create(106);
    EXPECT_EQ(Device.Sent.size(), 10u) << "index 3 failed, the others were still asked";
    // Each record has 2 bytes in front of the reply. The information reply is 3 + 6 = 9 bytes and
    // a coefficient reply 3 + 1 + 4 = 8, of which 8 out of 9 arrived: 11 + 80 = 91 bytes.
    EXPECT_EQ(P->ConfigText.size(), (2 + 9) + 8 * (2 + 8));
    EXPECT_FLOAT_EQ(P->Coefficients[3], 0.0f);
    EXPECT_FLOAT_EQ(P->Coefficients[8], 2.0f);

    Device.Sent.clear();
    // Unlike the constructor, a requery stops at the first failure: 1 information query and the
    // indexes 0, 1, 2 and 3 make 5. It returns true here, although it was cut short.
    EXPECT_TRUE(P->RequeryConfiguration());
    EXPECT_EQ(Device.Sent.size(), 5u) << "the information and indexes 0 to 3";
}

TEST_F(ChannelConfigQueries, VolumeScalingFollowsTheOpeningArea)
{
    // The border is 0.25, which itself still counts whole units. Below it the counter reads in
    // tenths, with one decimal. The axis adds 2 % of the range on both sides: 65000 gives -1300 to
    // 66300, and a tenth of that is -130 to 6630.
    for (const auto& [Area, Factor, Decimals, Min, Max] :
         {std::tuple{0.25f, 1.0f, 0, -1300.0, 66300.0}, std::tuple{0.2499f, 0.1f, 1, -130.0, 6630.0}}) {
        Device.Script.clear();
        Device.Answer(InfoQuery(108), InfoReply(108, QByteArray::fromHex("0708")));
        Device.Answer(CoefQuery(108, 0), CoefReply(108, 0, Area));
        auto V = Create(108);
        EXPECT_EQ(V->DefaultDecimals, Decimals);
        EXPECT_EQ(V->Decimals, Decimals);
        EXPECT_NEAR(V->DefaultYMin, Min, 1e-6);
        EXPECT_NEAR(V->DefaultYMax, Max, 1e-6);
    }
}

TEST_F(ChannelConfigQueries, DecimalsFollowTheRange)
{
    // A full scale of exactly 2 still gets four decimals; just above it there are three.
    for (const auto& [FullScale, Decimals] : {std::pair{2.0f, 4}, std::pair{2.01f, 3}}) {
        Device.Script.clear();
        Device.Answer(InfoQuery(111), InfoReply(111, QByteArray::fromHex("07") + SingleToBE(FullScale)));
        EXPECT_EQ(Create(111)->Decimals, Decimals) << FullScale;
    }
    // A stored "AnzStellen" overrides the default.
    Device.Ini.WriteInteger("1234TQK106", "AnzStellen", 5);
    // The stored 5 was written before this, as the channel reads it while it is created. Without
    // it a full scale of 1000 would give 1 decimal.
    Device.Answer(InfoQuery(106), InfoReply(106, QByteArray::fromHex("0709") + SingleToBE(1000.0f)));
    EXPECT_EQ(Create(106)->Decimals, 5);
}

TEST_F(ChannelConfigQueries, CounterTakesThePositionCountIntoTheDevice)
{
    // Position byte 07 and the count 0a, which is 10. The channel writes the count into the
    // device, where code outside the channel can read it.
    Device.Answer(InfoQuery(104), InfoReply(104, QByteArray::fromHex("070a")));
    auto C = Create(104);
    EXPECT_EQ(Device.TripCount, 10);
    EXPECT_EQ(C->CompName, "Net") << "the device type's trip counter name";
    // The axis leaves 2 % of the 10 positions free at each end: -0.2 and 10.2.
    EXPECT_NEAR(C->DefaultYMin, -0.2, 1e-9);
    EXPECT_NEAR(C->DefaultYMax, 10.2, 1e-9);
}
