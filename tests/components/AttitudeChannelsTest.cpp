// The altimeter 147, the inclinometer 151 and its roll channel 32792.
#include "OxygenChannelFixture.h"

#include "channels/QKAttitudeChannels.h"

#include <cmath>

namespace {

// Where the two raw words lie in the data. They follow from the position bytes 7 and 9 in
// AnswerPitch, each less 3.
constexpr int PitchPos = 4, RollPos = 6;

class AttitudeChannelsTest : public OxygenChannelFixture
{
  protected:
    // Pitch zero c0, scale c1; roll zero c2, scale c3.
    void AnswerPitch(std::vector<float> Coefs = {0, 1000, 100, 1000})
    {
        AnswerConfig(151, Bytes({7, 9}), Coefs);
    }
    static QByteArray AngleFrame(int Pitch, int Roll, quint8 Status = 0)
    {
        return Frame({{PitchPos, Pitch}, {RollPos, Roll}}, Status);
    }
    // The expected angle for a sine, in degrees; the factor is 180 / pi. Degrees(0.866) is about
    // 59.997.
    static double Degrees(double D) { return std::asin(D) * 57.29577951308232; }
};

} // namespace

TEST_F(AttitudeChannelsTest, AltimeterStoresItsValueWithoutLimit)
{
    // With zero -5000 and scale 1 the raw word 65535 gives 60535. The 100 sent in the information
    // reply does not cap it.
    AnswerConfig(147, Bytes({7}) + Singles({100}), {-5000.0f, 1.0f});
    TQK147 C(Device);
    for (const int Raw : {0, 65535})
        Step({&C}, Frame({{4, Raw}}));
    EXPECT_EQ(C.Values[1].Value, -5000.0);
    EXPECT_EQ(C.Values[2].Value, 60535.0);
}

TEST_F(AttitudeChannelsTest, PitchAndRollAnglesWithTheirClampedValues)
{
    AnswerPitch();
    TQK151 Pitch(Device);
    TQK32792 Roll(Device);
    // Source is the link the roll channel needs: it takes its raw word and its coefficients from
    // the pitch channel. Pitch therefore stands before Roll in each Step.
    Roll.SetLink(TCompLink::Source, &Pitch);
    Pitch.SetLink(TCompLink::Derived, &Roll);
    // Worked through with the default coefficients: pitch 500 is 500 / 1000 = 0.5, so 30°; roll
    // 600 is (600 - 100) / 1000 = 0.5, also 30°. Pitch 870 gives 60.5° and is stored as the marker
    // 61. Roll 1200 gives 1.1, which has no arcsine, and becomes 61 too. Roll 0 gives -0.1, about
    // -5.74°.
    struct
    {
        int Pitch, Roll;
        double PitchDeg, RollDeg;
        const char* PitchText;
    } Cases[] = {
        {500, 600, 30.0, 30.0, "30"},          // roll zero 100
        {866, 100, Degrees(0.866), 0.0, "60"}, // just inside 60°
        {870, 1200, 61.0, 61.0, "---"},        // 60.5°; roll beyond the sine range
        {0, 0, 0.0, Degrees(-0.1), "0"},
    };
    for (const auto& K : Cases)
        Step({&Pitch, &Roll}, AngleFrame(K.Pitch, K.Roll));
    // Samples count from 1, as entry 0 exists before the first frame, so sample S belongs to case
    // S - 1.
    for (int S = 1; S <= 4; ++S) {
        const auto& K = Cases[S - 1];
        EXPECT_NEAR(Pitch.Values[S].Value, K.PitchDeg, 1e-4) << S;
        EXPECT_NEAR(Roll.Values[S].Value, K.RollDeg, 1e-4) << S;
        EXPECT_EQ(Pitch.FormatValue(S), K.PitchText) << S;
        EXPECT_EQ(Roll.Values[S].Raw1, quint32(K.Roll)) << "a copy of the pitch channel's second word";
    }
    EXPECT_EQ(Roll.FormatValue(3), "---");
    // Only samples 0 to 4 exist; an index past the end gives an empty text.
    EXPECT_EQ(Pitch.FormatValue(9), "") << "outside the list";
}

TEST_F(AttitudeChannelsTest, ZeroScaleReadsZeroDegrees)
{
    // Both scales are zero here. The result is 0 and not the infinity or NaN that a division would
    // give.
    AnswerPitch({0, 0, 0, 0});
    TQK151 Pitch(Device);
    TQK32792 Roll(Device);
    Roll.SetLink(TCompLink::Source, &Pitch);
    Step({&Pitch, &Roll}, AngleFrame(500, 500));
    EXPECT_EQ(Pitch.Values[1].Value, 0.0);
    EXPECT_EQ(Roll.Values[1].Value, 0.0);
}

TEST_F(AttitudeChannelsTest, RollWithoutPitchChannelStoresZero)
{
    // No Source link is set, so there is neither a raw word nor a coefficient to use. Samples are
    // still appended, which keeps the list in step with the other channels, and the range of -60
    // to 60 does not depend on the link.
    TQK32792 Roll(Device);
    Step({&Roll}, AngleFrame(500, 500));
    Step({&Roll}, AngleFrame(500, 500));
    ASSERT_EQ(Roll.Values.Count(), 3);
    EXPECT_EQ(Roll.Values[2].Value, 0.0);
    EXPECT_EQ(Roll.RangeMin[0], -60.0);
    EXPECT_EQ(Roll.FullScale[0], 60.0);
}

TEST_F(AttitudeChannelsTest, NewRollZeroIsTakenOverOnAConfigurationChange)
{
    AnswerPitch();
    TQK151 Pitch(Device);
    TQK32792 Roll(Device);
    Roll.SetLink(TCompLink::Source, &Pitch);
    // The instrument now answers with roll zero 600 instead of 100, while pitch zero stays 0. Sent
    // is emptied so that it shows only the queries made from here on.
    Device.Script.clear();
    Device.Answer(CoefQuery(151, 0), CoefReply(151, 0, 0));
    Device.Answer(CoefQuery(151, 2), CoefReply(151, 2, 600));
    Device.Sent.clear();

    Step({&Pitch, &Roll}, AngleFrame(0, 600));
    EXPECT_TRUE(Device.Sent.empty()) << "only a frame with the configuration bit asks";
    // Still the old zero: (600 - 100) / 1000 = 0.5, so 30°.
    EXPECT_NEAR(Roll.Values[1].Value, 30.0, 1e-4);

    Step({&Pitch, &Roll}, AngleFrame(0, 600, msConfigChanged));
    // 0x97 is type 151 and the last byte the coefficient index. Only the two zero points, 0 and 2,
    // are asked again, not the scales.
    EXPECT_EQ(Device.Sent,
              (std::vector<QByteArray>{QByteArray::fromHex("00970400"), QByteArray::fromHex("00970402")}));
    EXPECT_EQ(Pitch.Coefficients[2], 600.0f);
    EXPECT_TRUE(Device.RecalcPending);
    EXPECT_TRUE(Device.FileModified) << "not connected: the opened file changed";
    // (600 - 600) / 1000 = 0, in the third sample.
    Step({&Pitch, &Roll}, AngleFrame(0, 600));
    EXPECT_NEAR(Roll.Values[3].Value, 0.0, 1e-9) << "the next frame uses the new zero";

    // The same coefficients again change nothing.
    Device.RecalcPending = false;
    Step({&Pitch, &Roll}, AngleFrame(0, 600, msConfigChanged));
    EXPECT_FALSE(Device.RecalcPending);
}

TEST_F(AttitudeChannelsTest, ReplayDoesNotReReadTheZeroPoints)
{
    AnswerPitch();
    TQK151 Pitch(Device);
    // During replay the configuration bit comes from recorded data, so it must not lead to
    // queries. The scripted answer would set c2 to 0 if one were sent.
    Device.IsReplaying = true;
    Device.Script.clear();
    Device.Answer(CoefQuery(151, 2), CoefReply(151, 2, 0));
    Device.Sent.clear();
    Step({&Pitch}, AngleFrame(0, 600, msConfigChanged));
    EXPECT_TRUE(Device.Sent.empty());
    EXPECT_EQ(Pitch.Coefficients[2], 100.0f);
    EXPECT_FALSE(Device.FileModified);
}

TEST_F(AttitudeChannelsTest, ShortOrForeignCoefficientReplyIsIgnored)
{
    AnswerPitch();
    TQK151 Pitch(Device);
    Device.Script.clear();
    // The first reply holds a single data byte and so has no room for a value; the second answers
    // the query for index 2 with index 3. Neither may change a coefficient or ask for a
    // recalculation.
    Device.Answer(CoefQuery(151, 0), CompPayload(151, rcCoefficient, QByteArray(1, char(0))));
    Device.Answer(CoefQuery(151, 2), CoefReply(151, 3, 600));
    Step({&Pitch}, AngleFrame(0, 600, msConfigChanged));
    EXPECT_EQ(Pitch.Coefficients[0], 0.0f);
    EXPECT_EQ(Pitch.Coefficients[2], 100.0f);
    EXPECT_FALSE(Device.RecalcPending);
}
