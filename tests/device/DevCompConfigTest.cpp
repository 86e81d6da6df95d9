// Configuration records: what the queries of a type leave in ConfigText.
#include "DevCompFakes.h"
#include "DevCompTestTypes.h"

#include <gtest/gtest.h>

namespace {

const QByteArray InfoQuery110 = QByteArray::fromHex("006e00");

class DevCompConfigTest : public ::testing::Test
{
  protected:
    QTemporaryDir Dir;
    TFakeDevice Device{Dir.filePath("Velmora3.INI")};

    void AnswerAll110()
    {
        Device.Answer(InfoQuery110, InfoReply110(-2.0f, 35.0f));
        for (int I = 0; I < 3; ++I)
            Device.Answer(CoefQuery(110, I), CoefReply(110, I, 1.5f * (I + 1)));
    }
};

} // namespace

TEST_F(DevCompConfigTest, RecordsFollowTheSuccessfulQueriesByteForByte)
{
    AnswerAll110();
    TQKTest110 C(Device);
    QByteArray Expected = Record(InfoReply110(-2.0f, 35.0f));
    for (int I = 0; I < 3; ++I)
        Expected += Record(CoefReply(110, I, 1.5f * (I + 1)));
    EXPECT_EQ(C.ConfigText.toHex(), Expected.toHex());
    ASSERT_EQ(Device.Sent.size(), 4u);
    EXPECT_EQ(Device.Sent[0], InfoQuery110) << "the information query goes first";
    EXPECT_EQ(Device.Sent[3], CoefQuery(110, 2));
    EXPECT_FLOAT_EQ(C.Coefficients[2], 4.5f);
    EXPECT_EQ(Device.RecordSize, 2) << "one 16-bit word in the data frame";
}

TEST_F(DevCompConfigTest, InformationReplyGivesPositionAndRange)
{
    Device.Answer(InfoQuery110, QByteArray::fromHex("006e0107") + SingleToBE(-2.0f) + SingleToBE(35.0f));
    TQKTest110 C(Device);
    EXPECT_EQ(C.RawPos1, 4);
    EXPECT_DOUBLE_EQ(C.RangeMin[0], -2.0);
    EXPECT_DOUBLE_EQ(C.FullScale[0], 35.0);
    EXPECT_NEAR(C.DefaultYMin, -2.0 - 0.74, 1e-9);
    EXPECT_NEAR(C.DefaultYMax, 35.0 + 0.74, 1e-9);
}

TEST_F(DevCompConfigTest, PositionBytesBelowTheDataPartLeaveNoPosition)
{
    for (const quint8 Pos : {quint8(0), quint8(1), quint8(2), quint8(3)}) {
        const QByteArray Reply = QByteArray::fromHex("006e01") + char(Pos);
        EXPECT_EQ(TQKDevCompMonitoring::DataPosFromInfo(Reply, 4), 0) << "position byte " << int(Pos);
    }
    EXPECT_EQ(TQKDevCompMonitoring::DataPosFromInfo(QByteArray::fromHex("006e01"), 4), 0) << "short reply";
    EXPECT_EQ(TQKDevCompMonitoring::DataPosFromInfo(QByteArray::fromHex("006e0104"), 4), 1);
}

// A reply that must not become a record, and what it does to the queries.
struct TBadReply
{
    const char* Name;
    int Result;
    QByteArray Reply;
};

void PrintTo(const TBadReply& B, std::ostream* Os)
{
    *Os << B.Name;
}

class DevCompBadReplyTest : public DevCompConfigTest, public ::testing::WithParamInterface<TBadReply>
{
};

TEST_P(DevCompBadReplyTest, FailedCoefficientLeavesNoRecordAndTheNextAppendsAfterTheLast)
{
    AnswerAll110();
    Device.Script[CoefQuery(110, 1)].clear();
    Device.Answer(CoefQuery(110, 1), GetParam().Reply, GetParam().Result);
    TQKTest110 C(Device);
    const QByteArray Expected = Record(InfoReply110(-2.0f, 35.0f)) + Record(CoefReply(110, 0, 1.5f)) +
                                Record(CoefReply(110, 2, 4.5f));
    EXPECT_EQ(C.ConfigText.toHex(), Expected.toHex()) << "the constructor skips the failed index";
    EXPECT_FLOAT_EQ(C.Coefficients[1], 0.0f) << "keeps its default";
}

INSTANTIATE_TEST_SUITE_P(
    Replies, DevCompBadReplyTest,
    ::testing::Values(TBadReply{"TimeOut", 5, QByteArray()}, TBadReply{"EmptyReplayedReply", 1, QByteArray()},
                      TBadReply{"WrongReplyCode", 1,
                                QByteArray::fromHex("006e07") + char(1) + SingleToBE(3.0f)},
                      TBadReply{"WrongEchoedIndex", 1, CoefReply(110, 2, 3.0f)},
                      TBadReply{"OtherAddress", 1, CoefReply(111, 1, 3.0f)},
                      TBadReply{"ShortCoefficient", 1, QByteArray::fromHex("006e0501")}),
    [](const auto& Info) { return std::string(Info.param.Name); });

TEST_F(DevCompConfigTest, RequeryStopsAtTheFirstFailedCoefficient)
{
    AnswerAll110();
    TQKTest110 C(Device);
    Device.Script[CoefQuery(110, 1)] = {{5, QByteArray()}};
    Device.Sent.clear();
    const QByteArray Before = C.ConfigText;
    EXPECT_TRUE(C.RequeryConfiguration()) << "a failed query counts as a change";
    EXPECT_EQ(Device.Sent.size(), 3u) << "information, index 0, index 1; no index 2";
    EXPECT_EQ(C.ConfigText, Before) << "the last good records stay";
}

TEST_F(DevCompConfigTest, RequeryReportsWhetherAnyByteChanged)
{
    AnswerAll110();
    TQKTest110 C(Device);
    EXPECT_FALSE(C.RequeryConfiguration());
    Device.Script[CoefQuery(110, 2)] = {{1, CoefReply(110, 2, 4.5001f)}};
    EXPECT_TRUE(C.RequeryConfiguration());
    EXPECT_FALSE(C.RequeryConfiguration());
}

TEST_F(DevCompConfigTest, CalibrationRecordsAreTheCoefficientRepliesInRangeOrder)
{
    AnswerAll110();
    TQKTest110 C(Device, {3, 2});
    C.RangeCount = 2;
    for (int I = 0; I < 5; ++I)
        C.Coefficients[I] = 10.0f + I;
    C.BuildCalibrationRecords();
    QByteArray Expected = Record(InfoReply110(-2.0f, 35.0f));
    for (int I = 0; I < 5; ++I)
        Expected += QByteArray::fromHex("0108006e05") + char(I) + SingleToBE(10.0f + I);
    EXPECT_EQ(C.ConfigText.toHex(), Expected.toHex());
}

TEST_F(DevCompConfigTest, CalibrationRecordsFindTheInformationRecordByItsCode)
{
    AnswerAll110();
    TQKTest110 C(Device);
    const QByteArray Info = Record(InfoReply110(-2.0f, 35.0f));
    // Information query failed at first: the coefficient records come first.
    C.ConfigText = Record(CoefReply(110, 0, 1.0f)) + Info;
    C.BuildCalibrationRecords();
    EXPECT_TRUE(C.ConfigText.startsWith(Info));
    EXPECT_EQ(C.ConfigText.size(), Info.size() + 3 * 10);

    // No information record at all and a cut record: nothing is read past the end.
    C.ConfigText = QByteArray::fromHex("0108006e05");
    C.BuildCalibrationRecords();
    EXPECT_EQ(C.ConfigText.size(), 3 * 10);
}

TEST_F(DevCompConfigTest, CalibrationRecordsFromBytesTakeFourBytesEach)
{
    AnswerAll110();
    TQKTest110 C(Device);
    QByteArray Bytes = QByteArray::fromHex("3f800000400000004040000099");
    QByteArray Config;
    EXPECT_TRUE(C.CalibrationRecordsFromBytes(Bytes, Config));
    EXPECT_EQ(Bytes.toHex(), "99") << "the used bytes are taken off";
    const QByteArray Expected =
        Record(InfoReply110(-2.0f, 35.0f)) + QByteArray::fromHex("0108006e05003f800000") +
        QByteArray::fromHex("0108006e050140000000") + QByteArray::fromHex("0108006e050240400000");
    EXPECT_EQ(Config.toHex(), Expected.toHex());

    QByteArray Short = QByteArray::fromHex("3f80");
    EXPECT_FALSE(C.CalibrationRecordsFromBytes(Short, Config)) << "too few bytes are reported";
    EXPECT_EQ(Config.size(), Record(InfoReply110(0, 0)).size() + 3 * 10);
    EXPECT_EQ(Short.toHex(), "3f80");

    C.ConfigText.clear();
    EXPECT_TRUE(C.CalibrationRecordsFromBytes(Bytes, Config));
    EXPECT_TRUE(Config.isEmpty());
}

TEST_F(DevCompConfigTest, ConfigurationChangeRestartsOnlineAndMarksTheFileOffline)
{
    AnswerAll110();
    TQKTest110 C(Device);
    C.Coefficients[0] = 7.0f;
    C.NotifyConfigurationChanged();
    EXPECT_TRUE(C.ConfigText.endsWith(QByteArray::fromHex("0108006e0502") + SingleToBE(4.5f)));
    EXPECT_TRUE(C.ConfigText.contains(QByteArray::fromHex("0108006e0500") + SingleToBE(7.0f)));
    EXPECT_TRUE(Device.RecalcPending);
    EXPECT_TRUE(Device.FileModified);
    EXPECT_EQ(Device.Restarts, 0);
    Device.Connected = true;
    Device.FileModified = false;
    C.NotifyConfigurationChanged();
    EXPECT_EQ(Device.Restarts, 1);
    EXPECT_FALSE(Device.FileModified);
}

namespace {

// A channel of any type, reading only its information reply.
class TQKAnyChannel : public TQKDevCompMonitoring
{
  public:
    TQKAnyChannel(TQKDeviceContext& Device, quint16 Type)
        : TQKDevCompMonitoring(Device, [Type] {
              TQKChannelDefaults D;
              D.CompType = Type;
              D.ClassName = "TQK" + QString::number(Type);
              return D;
          }())
    {
        QueryInformation();
    }
};

struct TInfoCase
{
    quint16 Type;
    QByteArray Data; // reply data from position 4
    quint8 RawPos1, RawPos2;
    std::vector<double> FullScale;
    int DataBytes;
};

void PrintTo(const TInfoCase& C, std::ostream* Os)
{
    *Os << "type " << C.Type;
}

class DevCompInfoLayoutTest : public DevCompConfigTest, public ::testing::WithParamInterface<TInfoCase>
{
};

} // namespace

TEST_P(DevCompInfoLayoutTest, InformationReplyIsReadByTheTypesLayout)
{
    const TInfoCase& P = GetParam();
    Device.Answer(CompPayload(P.Type, cmdGetInfo), CompPayload(P.Type, rcInfo) + P.Data);
    TQKAnyChannel C(Device, P.Type);
    EXPECT_EQ(C.RawPos1, P.RawPos1);
    EXPECT_EQ(C.RawPos2, P.RawPos2);
    for (size_t R = 0; R < P.FullScale.size(); ++R)
        EXPECT_DOUBLE_EQ(C.FullScale[R], P.FullScale[R]) << "range " << R;
    EXPECT_EQ(C.DataItemBytes(), P.DataBytes);
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, DevCompInfoLayoutTest,
    ::testing::Values(TInfoCase{111, QByteArray(1, char(9)) + SingleToBE(50.0f), 6, 0, {50.0}, 2},
                      TInfoCase{109, QByteArray(1, char(5)), 2, 0, {0.0}, 1},
                      TInfoCase{106, QByteArray::fromHex("0709") + SingleToBE(600.0f), 4, 6, {600.0}, 4},
                      TInfoCase{116,
                                QByteArray::fromHex("0406") + SingleToBE(1.0f) + SingleToBE(10.0f) +
                                    SingleToBE(100.0f) + SingleToBE(1000.0f),
                                1,
                                3,
                                {1.0, 10.0, 100.0, 1000.0},
                                3},
                      TInfoCase{107, QByteArray::fromHex("0502"), 2, 0, {}, 3},
                      // A short reply reads as zeros, never past its end.
                      TInfoCase{110, QByteArray(), 0, 0, {0.0}, 2}));
