// Configuration queries and records of every measured type of the oxygen,
// pH, fluorometer, attitude and conductivity 171 classes, and the decoding of
// a data frame at the positions their information reply gave.
#include "OxygenChannelFixture.h"

#include "channels/QKAttitudeChannels.h"
#include "channels/QKChlorophyll168.h"
#include "channels/QKConductivity171.h"
#include "channels/QKElectrodeChannels.h"
#include "channels/QKMultiRangeFluorometer.h"
#include "channels/QKOxygenSensors.h"

#include <limits>
#include <memory>

namespace {

using TMake = TQKDevCompMonitoring* (*)(TQKDeviceContext&);
// A constructor has no address, so this wraps it in a plain function that the case table can hold
// as a pointer.
template <class T> TQKDevCompMonitoring* Make(TQKDeviceContext& D)
{
    return new T(D);
}

// Position bytes 7 and 9 are the data positions 4 and 6.
constexpr int PosByte1 = 7, PosByte2 = 9;
// A data position is the position byte less 3: 7 gives 4 and 9 gives 6.
constexpr int DataPos1 = 4, DataPos2 = 6;

// The shape of the information reply and of the frame data. OneWord has one position and upper
// range ends, OneWordRange a lower and an upper end. TwoWords and Attitude have two word
// positions, Attitude without any range end. In MultiRange the second position holds a single
// byte, the number of the active range.
enum class TKind { OneWord, OneWordRange, TwoWords, MultiRange, Attitude };

struct TConfigCase
{
    quint16 Type;
    TMake Create;
    TKind Kind;
    // Number of coefficients asked for, with indexes 0 to Coefs - 1.
    int Coefs;
    // Data width the channel adds to the device's record: 2 for one word, 4 for two, 3 for a word
    // with a range byte.
    int RecordBytes;
    int Decimals;
    // The coefficients are asked for also after a failed information query.
    bool CoefsWithoutInfo;
    std::vector<float> Ends; // range ends in the information reply
};

// GoogleTest finds this overload by argument lookup and prints the type number for a failing case
// instead of the raw bytes of the struct.
void PrintTo(const TConfigCase& C, std::ostream* Os)
{
    *Os << "type " << C.Type;
}

// Builds the data in wire order: one or two position bytes, then the range ends as big-endian
// singles. For 141 that is 7, then 2.0 and 12.0.
QByteArray InfoData(const TConfigCase& C)
{
    QByteArray D;
    D += char(PosByte1);
    if (C.Kind == TKind::TwoWords || C.Kind == TKind::MultiRange || C.Kind == TKind::Attitude)
        D += char(PosByte2);
    for (float E : C.Ends)
        D += SingleToBE(E);
    return D;
}

// Gives 0.5, 1.5, 2.5 and so on. All differ and none is 0, so a swapped index or a coefficient
// left at its default shows up.
std::vector<float> CoefValues(int Count)
{
    std::vector<float> V;
    for (int I = 0; I < Count; ++I)
        V.push_back(0.5f + float(I));
    return V;
}

// In the MultiRange rows Coefs is twice the number of range ends, for example 8 for the four
// ranges of 116. A new row is picked up by every test of the suite.
const TConfigCase Cases[] = {
    {112, Make<TQK112>, TKind::OneWord, 2, 2, 2, true, {100.0f}},
    {113, Make<TQK113>, TKind::OneWord, 9, 2, 2, true, {120.0f}},
    {114, Make<TQK114>, TKind::OneWord, 4, 2, 2, true, {150.0f}},
    {141, Make<TQK141>, TKind::OneWordRange, 4, 2, 3, true, {2.0f, 12.0f}},
    {144, Make<TQK144>, TKind::TwoWords, 17, 4, 2, true, {200.0f}},
    {154, Make<TQK154>, TKind::TwoWords, 16, 4, 2, true, {200.0f}},
    {164, Make<TQK164>, TKind::TwoWords, 11, 4, 2, true, {250.0f}},
    {147, Make<TQK147>, TKind::OneWord, 2, 2, 2, true, {100.0f}},
    {171, Make<TQK171>, TKind::OneWord, 4, 2, 3, true, {70.0f}},
    {168, Make<TQK168>, TKind::OneWord, 2, 2, 2, true, {50.0f}},
    {151, Make<TQK151>, TKind::Attitude, 4, 4, 0, false, {}},
    {115, Make<TQK115>, TKind::MultiRange, 4, 3, 3, false, {50.0f, 500.0f}},
    {116, Make<TQK116>, TKind::MultiRange, 8, 3, 3, false, {5.0f, 50.0f, 500.0f, 5000.0f}},
    {117, Make<TQK117>, TKind::MultiRange, 8, 3, 3, false, {25.0f, 100.0f, 500.0f, 1000.0f}},
    {142, Make<TQK142>, TKind::MultiRange, 4, 3, 3, false, {50.0f, 500.0f}},
    {143, Make<TQK143>, TKind::MultiRange, 4, 3, 3, false, {50.0f, 500.0f}},
};

class OxygenAndOpticalConfigTest : public OxygenChannelFixture,
                                   public ::testing::WithParamInterface<TConfigCase>
{
  protected:
    // The constructor itself queries the device, so the replies must be scripted before this call.
    std::unique_ptr<TQKDevCompMonitoring> Build(const TConfigCase& C)
    {
        return std::unique_ptr<TQKDevCompMonitoring>(C.Create(Device));
    }
};

} // namespace

TEST_P(OxygenAndOpticalConfigTest, QueriesInOrderAndRecordsByteForByte)
{
    const TConfigCase& C = GetParam();
    AnswerConfig(C.Type, InfoData(C), CoefValues(C.Coefs));
    auto Ch = Build(C);

    // The information query comes first, then the coefficients in ascending order, with nothing
    // sent twice or in between.
    std::vector<QByteArray> Expected{InfoQuery(C.Type)};
    for (int I = 0; I < C.Coefs; ++I)
        Expected.push_back(CoefQuery(C.Type, quint8(I)));
    EXPECT_EQ(Device.Sent, Expected);
    // ConfigText holds the replies as records in the order they arrived, the information reply
    // included.
    EXPECT_EQ(Ch->ConfigText.toHex(), ConfigRecords(C.Type, InfoData(C), CoefValues(C.Coefs)).toHex());
    for (int I = 0; I < C.Coefs; ++I)
        EXPECT_FLOAT_EQ(Ch->Coefficients[I], 0.5f + float(I)) << "coefficient " << I;
    EXPECT_EQ(Device.RecordSize, C.RecordBytes);
    EXPECT_EQ(Ch->Decimals, C.Decimals);
    EXPECT_EQ(Ch->ClassName, "TQK" + QString::number(C.Type));
}

TEST_P(OxygenAndOpticalConfigTest, InformationReplyGivesPositionsAndRange)
{
    const TConfigCase& C = GetParam();
    AnswerConfig(C.Type, InfoData(C), CoefValues(C.Coefs));
    auto Ch = Build(C);

    EXPECT_EQ(Ch->RawPos1, DataPos1);
    // Must name the same kinds as InfoData, which adds the second position byte for them.
    const bool TwoPositions =
        C.Kind == TKind::TwoWords || C.Kind == TKind::MultiRange || C.Kind == TKind::Attitude;
    EXPECT_EQ(Ch->RawPos2, TwoPositions ? DataPos2 : 0);
    switch (C.Kind) {
    case TKind::OneWordRange:
        EXPECT_DOUBLE_EQ(Ch->RangeMin[0], C.Ends[0]);
        EXPECT_DOUBLE_EQ(Ch->FullScale[0], C.Ends[1]);
        break;
    // The reply carries no range for this kind, so the limits can only come from the class itself.
    case TKind::Attitude:
        EXPECT_DOUBLE_EQ(Ch->RangeMin[0], -60.0);
        EXPECT_DOUBLE_EQ(Ch->FullScale[0], 60.0);
        break;
    default:
        // Each end is the top of its own range, and every range starts at 0; for 116 the four full
        // scales are 5, 50, 500 and 5000.
        for (size_t R = 0; R < C.Ends.size(); ++R) {
            EXPECT_DOUBLE_EQ(Ch->RangeMin[R], 0.0) << "range " << R + 1;
            EXPECT_DOUBLE_EQ(Ch->FullScale[R], C.Ends[R]) << "range " << R + 1;
        }
    }
}

TEST_P(OxygenAndOpticalConfigTest, FailedInformationQueryKeepsTheDefaults)
{
    const TConfigCase& C = GetParam();
    // Only the coefficients are scripted. The information query gets no answer, which is the
    // failure under test.
    for (int I = 0; I < C.Coefs; ++I)
        Device.Answer(CoefQuery(C.Type, quint8(I)), CoefReply(C.Type, quint8(I), 2.0f));
    auto Ch = Build(C);

    // Type 112 sends 3 queries, information and two coefficients; type 151 gives up after the
    // first.
    EXPECT_EQ(Device.Sent.size(), C.CoefsWithoutInfo ? size_t(C.Coefs) + 1 : 1u);
    EXPECT_EQ(Ch->RawPos1, 0);
    // The inclinometer's range is the type's own; the others keep 0.
    EXPECT_EQ(Ch->FullScale[0], C.Kind == TKind::Attitude ? 60.0 : 0.0);
    EXPECT_FLOAT_EQ(Ch->Coefficients[0], C.CoefsWithoutInfo ? 2.0f : 0.0f);
    EXPECT_EQ(Device.RecordSize, C.RecordBytes) << "the data width counts without an answer too";
    // Decoding without learnt positions reads nothing and does not fail.
    Step({Ch.get()}, Frame({{DataPos1, 0x1234}}));
    EXPECT_EQ(Ch->Values[1].Raw1, 0u);
}

TEST_P(OxygenAndOpticalConfigTest, CoefficientThatFailsIsSkippedThenRequeryStopsThere)
{
    const TConfigCase& C = GetParam();
    Device.Answer(InfoQuery(C.Type), InfoReply(C.Type, InfoData(C)));
    // Index 0 is the one without a reply. Each case has at least two coefficients, so the last
    // index checked below is an answered one.
    for (int I = 0; I < C.Coefs; ++I)
        if (I != 0)
            Device.Answer(CoefQuery(C.Type, quint8(I)), CoefReply(C.Type, quint8(I), 3.0f));
    auto Ch = Build(C);
    EXPECT_EQ(Device.Sent.size(), size_t(C.Coefs) + 1) << "construction goes on after the failed index";
    EXPECT_FLOAT_EQ(Ch->Coefficients[0], 0.0f);
    EXPECT_FLOAT_EQ(Ch->Coefficients[C.Coefs - 1], 3.0f);

    Device.Sent.clear();
    // Unlike construction, a repeated query ends at the first coefficient that fails and reports
    // false.
    EXPECT_FALSE(Ch->QueryConfiguration());
    // An assertion that ends the test, since the next line indexes the second entry.
    ASSERT_EQ(Device.Sent.size(), 2u) << "information, index 0 and no further";
    EXPECT_EQ(Device.Sent[1], CoefQuery(C.Type, 0));
}

TEST_P(OxygenAndOpticalConfigTest, DecodesTheWordsAtTheLearntPositions)
{
    const TConfigCase& C = GetParam();
    AnswerConfig(C.Type, InfoData(C), CoefValues(C.Coefs));
    auto Ch = Build(C);
    const bool RangeByte = C.Kind == TKind::MultiRange;
    const bool SecondWord = C.Kind == TKind::TwoWords || C.Kind == TKind::Attitude;
    // The last field tells Frame whether to write a word or a byte. Range 2 exists in every
    // MultiRange case.
    Step({Ch.get()}, Frame({{DataPos1, 0x1234}, {DataPos2, RangeByte ? 2 : 0x0567, !RangeByte}}));

    // Index 0 is there before any sample, so one decoded frame makes the count 2 and sits at index
    // 1.
    ASSERT_EQ(Ch->Values.Count(), 2);
    EXPECT_EQ(Ch->Values[1].Raw1, 0x1234u);
    // The frame holds a second word for the one-word types too; they must leave it alone.
    EXPECT_EQ(Ch->Values[1].Raw2, SecondWord ? 0x0567u : 0u);
    // The tag keeps the range number of the sample, and is 1 for types without a range byte.
    EXPECT_EQ(Ch->Values[1].Tag, RangeByte ? 2 : 1);
    EXPECT_TRUE(std::isfinite(Ch->Values[1].Value));
}

// Covers all TEST_P bodies of the suite, also the one defined below. The names, such as T112, must
// be unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(Types, OxygenAndOpticalConfigTest, ::testing::ValuesIn(Cases),
                         [](const auto& Info) { return "T" + std::to_string(Info.param.Type); });

// A coefficient the wire delivers as NaN or infinity never reaches a stored
// value or the averaging.
TEST_P(OxygenAndOpticalConfigTest, NonFiniteCoefficientsStoreZero)
{
    const TConfigCase& C = GetParam();
    for (const float Bad :
         {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        // Drops the replies of the previous pass, so that each channel is configured with the
        // current bad value only.
        Device.Script.clear();
        AnswerConfig(C.Type, InfoData(C), std::vector<float>(size_t(C.Coefs), Bad));
        auto Ch = Build(C);
        Ch->SetFilterNo(1);
        const bool RangeByte = C.Kind == TKind::MultiRange;
        // Three samples, so that a bad value kept by the averaging would also show in the samples
        // after it.
        for (int I = 0; I < 3; ++I)
            Step({Ch.get()}, Frame({{DataPos1, 0x1234}, {DataPos2, RangeByte ? 1 : 0x0567, !RangeByte}}));
        for (int S = 1; S <= 3; ++S) {
            EXPECT_EQ(Ch->Values[S].Value, 0.0) << "sample " << S;
        }
        // The next pass builds a new channel whose values start empty, so the device's sample
        // count has to start over with it.
        Device.Samples = 0;
    }
}
