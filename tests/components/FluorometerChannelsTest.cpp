// The multi-range fluorometers 115-117, 142, 143 and the single-range 168.
#include "OxygenChannelFixture.h"

#include "channels/QKChlorophyll168.h"
#include "channels/QKMultiRangeFluorometer.h"
#include "core/QKIniFile.h"

namespace {

constexpr int WordPos = 4, RangePos = 6;

class FluorometerChannelsTest : public OxygenChannelFixture
{
  protected:
    // Answers the information query (word at 4, range byte at 6) and the
    // coefficients of a multi-range type.
    void AnswerFluorometer(quint16 Type, std::initializer_list<float> Ends, const std::vector<float>& Coefs)
    {
        // The reply gives the positions as 7 and 9, three more than the 4 and 6 at which the
        // frames carry the word and the range byte.
        AnswerConfig(Type, Bytes({7, 9}) + Singles(Ends), Coefs);
    }
    static QByteArray RangeFrame(int Raw, int Range, quint8 Status = 0)
    {
        return Frame({{WordPos, Raw}, {RangePos, Range, false}}, Status);
    }
};

} // namespace

TEST_F(FluorometerChannelsTest, SecondRangeOf116UsesItsOwnCoefficientsAndDecimals)
{
    // The coefficients are offset and slope pairs, one pair per range. Range 2 uses the second
    // pair, so raw 1000 gives 1 + 0.1 * 1000 = 101.
    AnswerFluorometer(116, {5, 50, 500, 5000}, {0, 0.001f, 1, 0.1f, 0, 1, 0, 10});
    TQK116 C(Device);
    Step({&C}, RangeFrame(1000, 2));
    EXPECT_NEAR(C.Values[1].Value, 101.0, 1e-4);
    EXPECT_EQ(C.CurrentRange, 2);
    EXPECT_EQ(C.AppliedRange, 2) << "the status handling applies the range";
    EXPECT_EQ(C.Decimals, 3);
    EXPECT_EQ(C.FormatValue(1), "101.000");
}

TEST_F(FluorometerChannelsTest, EachRangeHasItsPlausibilityWindow)
{
    // Offset 65.6 in every range: too much for range 1 only.
    AnswerFluorometer(116, {5, 50, 500, 5000}, {65.6f, 0, 65.6f, 0, 65.6f, 0, 65.6f, 0});
    TQK116 C(Device);
    // One frame per range, so the sample number equals the range number in the checks below. The
    // slopes are 0, which leaves the offset as the whole value.
    for (int Range = 1; Range <= 4; ++Range)
        Step({&C}, RangeFrame(0, Range));
    EXPECT_EQ(C.Values[1].Value, 0.0);
    for (int S = 2; S <= 4; ++S)
        EXPECT_NEAR(C.Values[S].Value, 65.6, 1e-4) << "range " << S;
}

TEST_F(FluorometerChannelsTest, RangeByteOutsideTheTypesRangesGivesZeroAndTouchesNoTable)
{
    struct TCase
    {
        quint16 Type;
        int Range;
        int Decimals; // after the status handling
    };
    // The two-range types 142 and 115 show 2 decimals for any range but 1. Types 116 and 117 keep
    // the decimals of the range before, here 4 and 3 from range 1.
    for (const TCase& K :
         {TCase{142, 3, 2}, TCase{142, 255, 2}, TCase{115, 0, 2}, TCase{116, 5, 4}, TCase{117, 200, 3}}) {
        Device.Script.clear();
        // All types get four ends and four pairs, more than 142 and 115 have ranges. Range 3 of a
        // 142 would therefore find a real pair and give 1 + 1 * 10 = 11 if the range count were
        // not checked.
        AnswerFluorometer(K.Type, {5, 50, 500, 5000}, {1, 1, 1, 1, 1, 1, 1, 1});
        auto C = std::unique_ptr<TQKMultiRangeFluorometer>(
            K.Type == 142   ? static_cast<TQKMultiRangeFluorometer*>(new TQK142(Device))
            : K.Type == 115 ? static_cast<TQKMultiRangeFluorometer*>(new TQK115(Device))
            : K.Type == 116 ? static_cast<TQKMultiRangeFluorometer*>(new TQK116(Device))
                            : static_cast<TQKMultiRangeFluorometer*>(new TQK117(Device)));
        // A valid range comes first, so that there are an axis and decimals which the bad range
        // byte could disturb.
        Step({C.get()}, RangeFrame(10, 1));
        const double AxisMax = C->YAxisMax;
        Step({C.get()}, RangeFrame(10, K.Range));
        EXPECT_EQ(C->Values[2].Value, 0.0) << K.Type << " range " << K.Range;
        EXPECT_EQ(C->Decimals, K.Decimals) << K.Type << " range " << K.Range;
        EXPECT_EQ(C->YAxisMax, AxisMax) << "the axis stays: the range has no limits";
        C->SaveAxisRange(-1, 1);
        EXPECT_FALSE(Device.Ini.ReadFloat(C->RangeSectionName(K.Range), "YAxisMax", 0) == 1.0)
            << "no section is written for a range the type lacks";
        // Calculating the stored sample again must reject its range byte just as the live frame
        // did.
        C->Calibrate(2);
        EXPECT_EQ(C->Values[2].Value, 0.0);
    }
}

TEST_F(FluorometerChannelsTest, RangeChangeSwitchesToTheRangesStoredAxisInTheSameFrame)
{
    // The section name is the device prefix, the type and the range number, here range 2 of
    // TQK142. It is written before the channel is created, so the channel finds it whenever it
    // reads its axes.
    Device.Ini.WriteFloat("1234TQK1422", "YAxisMax", 300.0);
    Device.Ini.WriteFloat("1234TQK1422", "YAxisMin", -5.0);
    AnswerFluorometer(142, {50, 500}, {0, 0.01f, 0, 0.1f});
    TQK142 C(Device);
    EXPECT_NEAR(C.YAxisMax, 51.0, 1e-9) << "range 1's default: 102 % of its end";
    EXPECT_NEAR(C.YAxisMin, -1.0, 1e-9);
    Step({&C}, RangeFrame(100, 1));
    EXPECT_EQ(C.Decimals, 3);
    Step({&C}, RangeFrame(100, 2));
    EXPECT_EQ(C.YAxisMax, 300.0);
    EXPECT_EQ(C.YAxisMin, -5.0);
    // The defaults still follow the range's end of 500 (102 % and -2 %), although the axis in use
    // comes from the stored section.
    EXPECT_NEAR(C.DefaultYMax, 510.0, 1e-9);
    EXPECT_NEAR(C.DefaultYMin, -10.0, 1e-9);
    EXPECT_EQ(C.Decimals, 2);
    EXPECT_FALSE(C.DecimalsChanged) << "a range's decimals are not stored";
}

TEST_F(FluorometerChannelsTest, SavingAnAxisRangeWritesTheCurrentRangesSectionOnly)
{
    AnswerFluorometer(116, {5, 50, 500, 5000}, {0, 1, 0, 1, 0, 1, 0, 1});
    TQK116 C(Device);
    Step({&C}, RangeFrame(1, 3));
    C.SaveAxisRange(10.0, 20.0);
    EXPECT_EQ(Device.Ini.ReadFloat("1234TQK1163", "YAxisMax", 0), 20.0);
    EXPECT_EQ(Device.Ini.ReadFloat("1234TQK1163", "YAxisMin", 0), 10.0);
    // The fallback of -99 tells a missing key from a stored value. The last name has no range
    // number and must stay unwritten as well.
    for (const char* Other : {"1234TQK1161", "1234TQK1162", "1234TQK1164", "1234TQK116"})
        EXPECT_EQ(Device.Ini.ReadFloat(Other, "YAxisMax", -99), -99) << Other;
    // The table counts from 0, so range 3 is entry 2.
    EXPECT_EQ(C.RangeYAxisMax[2], 20.0);
    C.SaveAxisRange(20.0, 10.0);
    EXPECT_EQ(C.YAxisMax, 20.0) << "an empty range is refused";
}

// A session that switches range keeps the values of the first range when the
// averaging changes and every sample is calculated again.
TEST_F(FluorometerChannelsTest, RecalculationConvertsEachSampleWithItsOwnRange)
{
    for (const quint16 Type : {quint16(115), quint16(142), quint16(143)}) {
        Device.Script.clear();
        AnswerFluorometer(Type, {50, 500}, {0, 0.01f, 0, 0.1f});
        auto C = std::unique_ptr<TQKMultiRangeFluorometer>(
            Type == 115   ? static_cast<TQKMultiRangeFluorometer*>(new TQK115(Device))
            : Type == 142 ? static_cast<TQKMultiRangeFluorometer*>(new TQK142(Device))
                          : static_cast<TQKMultiRangeFluorometer*>(new TQK143(Device)));
        // Samples 1 to 3 are taken in range 1 and samples 4 and 5 in range 2, all with raw 1000.
        // Converting everything with the current range would turn the first three from 10 into
        // 100.
        for (int S = 0; S < 3; ++S)
            Step({C.get()}, RangeFrame(1000, 1)); // 10 µg/l
        for (int S = 0; S < 2; ++S)
            Step({C.get()}, RangeFrame(1000, 2, msRangeChanged)); // 100 µg/l

        // The average now covers two samples. Sample 4 is the first to mix the ranges, (10 + 100)
        // / 2 = 55, while sample 5 averages two values of 100.
        C->SetFilterRange(2);
        C->SetFilterNo(1);
        RecalculateAll({C.get()});
        EXPECT_NEAR(C->Values[1].Value, 10.0, 1e-4) << Type;
        EXPECT_NEAR(C->Values[3].Value, 10.0, 1e-4) << Type;
        EXPECT_NEAR(C->Values[4].Value, 55.0, 1e-3) << Type << ": average of both ranges";
        EXPECT_NEAR(C->Values[5].Value, 100.0, 1e-3) << Type;

        // Without the filter the single values return, because the recalculation starts from the
        // recorded samples and not from the averaged results.
        C->SetFilterNo(0);
        RecalculateAll({C.get()});
        for (int S = 1; S <= 3; ++S)
            EXPECT_NEAR(C->Values[S].Value, 10.0, 1e-4) << Type << " sample " << S;
        EXPECT_NEAR(C->Values[4].Value, 100.0, 1e-3) << Type;
    }
}

TEST_F(FluorometerChannelsTest, RangeChangeIsAskedForOnlyForTheSelectedDialog)
{
    AnswerFluorometer(142, {50, 500}, {0, 1, 0, 1});
    Device.Answer(CompPayload(142, cmdGetRange), CompPayload(142, 0x15) + char(2));
    TQK142 C(Device);
    // Drops the queries sent while the channel was created, so that only requests caused by frames
    // are counted.
    Device.Sent.clear();
    Step({&C}, RangeFrame(1, 2, msRangeChanged));
    EXPECT_TRUE(Device.Sent.empty()) << "not in controlling mode";

    Device.Controlling = true;
    C.Selected = true;
    TFakeLabelsForm Form(&C);
    C.ControllingForm = &Form;
    Step({&C}, RangeFrame(1, 2));
    EXPECT_TRUE(Device.Sent.empty()) << "no range change in the status byte";
    // The range is requested only when controlling mode, the selection and the range bit in the
    // status byte come together. The two steps before each lack one of these conditions.
    Step({&C}, RangeFrame(1, 2, msRangeChanged));
    ASSERT_EQ(Device.Sent.size(), 1u);
    // The payload is the type as a big-endian word, 008e for 142, followed by the command byte 14.
    EXPECT_EQ(Device.Sent[0], QByteArray::fromHex("008e14"));
    EXPECT_EQ(C.DialogRange, 2);
    EXPECT_EQ(Form.Range, 2) << "the dialog shows the reported range";
    // The form is declared after the channel and is destroyed first, so the pointer is taken back
    // before it would dangle.
    C.ControllingForm = nullptr;
}

TEST_F(FluorometerChannelsTest, Chlorophyll168StoresZeroOutsideItsDefaultAxis)
{
    AnswerConfig(168, Bytes({7}) + Singles({50}), {-1.0f, 0.01f});
    TQK168 C(Device);
    EXPECT_NEAR(C.DefaultYMax, 51.0, 1e-9);
    EXPECT_NEAR(C.DefaultYMin, -1.0, 1e-9);
    // With offset -1 and slope 0.01 the raw values give -1, 49, 52 and 50. The window is the
    // default axis from -1 to 51, both for an end of 50.
    for (const int Raw : {0, 5000, 5300, 5100})
        Step({&C}, Frame({{WordPos, Raw}}));
    EXPECT_NEAR(C.Values[1].Value, -1.0, 1e-6) << "the lower end of the axis still passes";
    EXPECT_NEAR(C.Values[2].Value, 49.0, 1e-4);
    EXPECT_EQ(C.Values[3].Value, 0.0) << "52 lies beyond 51";
    EXPECT_NEAR(C.Values[4].Value, 50.0, 1e-4);
}
