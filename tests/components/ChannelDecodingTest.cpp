// Decoding of a data frame at the positions each type learnt, and the values
// its calibration gives.
#include "TypesFakes.h"

#include "channels/QKPolynomialChannels.h"
#include "channels/QKPressureChannels.h"
#include "channels/QKStateChannels.h"
#include "channels/QKVolumeChannels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

QByteArray Word(quint16 W)
{
    return WordToBE(W);
}

// Coefficients answered per index.
void AnswerCoefficients(TFakeDevice& D, quint16 Type, std::initializer_list<float> Values)
{
    // The position in the list is the coefficient index. Indexes beyond the list stay unanswered,
    // and those coefficients keep 0.
    int I = 0;
    for (float V : Values) {
        D.Answer(CoefQuery(Type, quint8(I)), CoefReply(Type, quint8(I), V));
        ++I;
    }
}

// Each test scripts the replies, creates the channel, which learns its positions from them, and
// then feeds frames. The first frame fed lands in Values[1], as entry 0 exists from the start.
class ChannelDecoding : public TypesTest
{
  protected:
    // A pressure channel whose pressure word is at data position 5 and its
    // temperature word at 3 (position bytes 8 and 6).
    template <class T> std::unique_ptr<T> MakePressure(quint16 Type, std::initializer_list<float> Coefs)
    {
        // The replies are scripted before Make because the constructor asks for them. Position
        // bytes 8 and 6 less 3 give 5 and 3.
        Device.Answer(InfoQuery(Type), InfoReply(Type, QByteArray::fromHex("0806") + SingleToBE(500.0f)));
        AnswerCoefficients(Device, Type, Coefs);
        return Make<T>();
    }
    // Items after status and battery: temperature word, pressure word.
    static QByteArray PressureFrame(quint16 P, quint16 T) { return Frame(0, Word(T) + Word(P)); }
};

} // namespace

TEST_F(ChannelDecoding, PressureFromBothWordsAtTheLearntPositions)
{
    // With C3 = 1, C7 = 0.01 and the rest 0, the pressure word is simply scaled: 12000 * 0.01 =
    // 120. The temperature word is recorded as Raw2 but has no effect on this value.
    auto P = MakePressure<TQK106>(106, {0, 0, 0, 1, 0, 0, 0, 0.01f, 0});
    EXPECT_EQ(P->RawPos1, 5);
    EXPECT_EQ(P->RawPos2, 3);
    Device.Feed(PressureFrame(12000, 500));
    ASSERT_EQ(P->Values.Count(), 2);
    EXPECT_EQ(P->Values[1].Raw1, 12000u);
    EXPECT_EQ(P->Values[1].Raw2, 500u);
    EXPECT_NEAR(P->Values[1].Value, 120.0, 1e-4);
    EXPECT_EQ(P->FormatValue(1), "120.00");
}

TEST_F(ChannelDecoding, ZeroOffsetOf131InMetres)
{
    // The same scaling as for 106 gives 120. The tenth coefficient then adds 1.0 and not 1.019716,
    // as it is given in metres and converted first.
    auto P = MakePressure<TQK131>(131, {0, 0, 0, 1, 0, 0, 0, 0.01f, 0, 1.019716f});
    Device.Feed(PressureFrame(12000, 500));
    EXPECT_NEAR(P->Values[1].Value, 121.0, 1e-4);
}

TEST_F(ChannelDecoding, ImplausiblePressureIsStoredAsZero)
{
    // C6 alone gives the value: 65535.5 and -3300 are refused, the limits kept.
    for (const auto& [C6, Expected] : {std::pair{65535.5f, 0.0}, std::pair{-3300.0f, 0.0},
                                       std::pair{65535.0f, 65535.0}, std::pair{-3276.75f, -3276.75}}) {
        // The channel of the last round is gone by now. Clearing Comps makes sure that the next
        // frame reaches only the new one, and setting Samples to 0 puts its value into Values[1]
        // again.
        Device.Script.clear();
        Device.Comps.clear();
        Device.Samples = 0;
        // All factors of the raw words are 0, so the frame's content does not matter and the
        // result is C6 itself.
        auto P = MakePressure<TQK135>(135, {0, 0, 0, 0, 0, 0, C6, 0, 0});
        Device.Feed(PressureFrame(1, 1));
        EXPECT_DOUBLE_EQ(P->Values[1].Value, Expected) << C6;
    }
}

TEST_F(ChannelDecoding, PressureOutGetsTheNewestSampleAndNothingDuringReplay)
{
    TFakePressureOut Out;
    // Set before the first frame, as each frame fed outside replay sends one text.
    Device.Out = &Out;
    auto P = MakePressure<TQK106>(106, {0, 0, 0, 1, 0, 0, 0, 1, 0});
    Device.Feed(PressureFrame(10, 0));
    Device.Feed(PressureFrame(20, 0));
    Device.Cursor = 1; // the operator looks at an older sample
    Device.Feed(PressureFrame(30, 0));
    Device.Cursor = 1;
    Device.Samples = 3;
    ASSERT_EQ(Out.Sent.size(), 3u);
    EXPECT_EQ(Out.Sent[2], "30.00");
    // From here on the frames count as recorded data, so the fourth one must not add a text to the
    // three already sent.
    Device.IsReplaying = true;
    Device.Feed(PressureFrame(40, 0));
    EXPECT_EQ(Out.Sent.size(), 3u);
}

TEST_F(ChannelDecoding, PressureGraphAxisAndScrollRange)
{
    TFakePressureGraph Graph;
    Device.Graph = &Graph;
    // No coefficients are needed, since this test looks only at the axis and the line.
    auto P = MakePressure<TQK106>(106, {});
    Device.CurrentView = vwPressureGraph;
    P->SetLineInverted(true);
    EXPECT_FALSE(Graph.Inverted) << "pressure grows downward unless inverted";
    EXPECT_TRUE(P->PopupItems[TQKPressureChannel::InvertLineItem].Checked);
    // The upper end 50 comes back as a scroll range of 5000, that is 100 steps for each unit here,
    // and the graph runs from 0 to 50.
    P->SaveAxisRange(0, 50);
    EXPECT_EQ(Graph.Scroll, 5000);
    EXPECT_DOUBLE_EQ(Graph.Offset, 0.0);
    EXPECT_DOUBLE_EQ(Graph.Max, 50.0);
    EXPECT_GE(Device.InfoPanelUpdates, 1);
    P->SetGraphColor(clMaroon);
    EXPECT_EQ(Graph.Strip, clMaroon);
}

TEST_F(ChannelDecoding, TemperatureKeepsOnlyTheWidenedWindow)
{
    Device.Answer(InfoQuery(110),
                  InfoReply(110, QByteArray::fromHex("04") + SingleToBE(-2.0f) + SingleToBE(35.0f)));
    // Zero offset and factor 1 make the value equal to the raw word, so the limits can be tested
    // with whole numbers.
    AnswerCoefficients(Device, 110, {0, 1, 0});
    auto T = Make<TQK110>();
    EXPECT_EQ(T->RawPos1, 1);
    // The frame's first byte is the status: the word sits at data positions 1-2
    // only in this test's layout, so build it byte by byte.
    for (const auto& [Raw, Expected] : {std::pair{quint16(53), 53.0}, std::pair{quint16(54), 0.0}}) {
        // Positions count from 1, so RawPos1 = 1 means the first byte of this frame. The window
        // reaches beyond the full scale of 35: 53 is kept and 54 stored as 0, which fits 35 plus
        // half the span of 37, or 53.5.
        QByteArray F = Word(Raw) + QByteArray(2, 0);
        Device.Feed(F);
        EXPECT_DOUBLE_EQ(T->Values[Device.Samples].Value, Expected) << Raw;
    }
}

TEST_F(ChannelDecoding, VelocityReadsASingleAndRefusesNaNAndOutOfRange)
{
    Device.Answer(InfoQuery(138), InfoReply(138, QByteArray::fromHex("06") + SingleToBE(10.0f)));
    AnswerCoefficients(Device, 138, {0, 1, 0});
    auto V = Make<TQK138>();
    // The bits are big-endian singles. 11 is above the full scale of 10 and -1 below zero, so both
    // are stored as 0, yet their raw text still shows what was received. The two NaN patterns
    // differ in sign and payload; a null Raw means that the raw text is not checked.
    const struct
    {
        const char* Bits;
        double Value;
        const char* Raw;
    } Cases[] = {{"3f800000", 1.0, "1.000000"},
                 {"41300000", 0.0, "11.000000"},
                 {"7fc00000", 0.0, nullptr},
                 {"ffc00001", 0.0, nullptr},
                 {"bf800000", 0.0, "-1.000000"}};
    for (const auto& C : Cases) {
        // Position byte 6 less 3 is 3, the first byte after status and battery.
        Device.Feed(Frame(0, QByteArray::fromHex(C.Bits)));
        const int N = Device.Samples;
        EXPECT_EQ(V->Values[N].Value, C.Value) << C.Bits;
        EXPECT_FALSE(std::isnan(V->Values[N].Value));
        if (C.Raw) {
            EXPECT_EQ(V->FormatRaw(N, 0), C.Raw);
        }
    }
}

TEST_F(ChannelDecoding, VelocityAveragingChangeFollowsTheStatusBitOfEveryFrame)
{
    Device.Answer(InfoQuery(138), InfoReply(138, QByteArray::fromHex("06") + SingleToBE(10.0f)));
    auto V = Make<TQK138>();
    Device.Feed(Frame(msMemoryChanged, SingleToBE(1.0f)));
    EXPECT_EQ(V->AveragingChanged, 1);
    // The flag follows the newest frame, so a change that is not picked up before the next frame
    // is lost.
    Device.Feed(Frame(0, SingleToBE(1.0f)));
    EXPECT_EQ(V->AveragingChanged, 0) << "the next frame without the bit clears it";
    Device.Feed(Frame(msMemoryChanged, SingleToBE(1.0f)));
    TFakeComponentForm Form(V.get());
    V->ControllingForm = &Form;
    // The refresh makes the dialog read the averaging and then clears the flag; the second refresh
    // below therefore reads nothing.
    V->RefreshControllingForm();
    EXPECT_EQ(Form.AveragingReads, 1);
    EXPECT_EQ(V->AveragingChanged, 0);
    V->RefreshControllingForm();
    EXPECT_EQ(Form.AveragingReads, 1) << "read once per change";
    // Form is destroyed before V, so V must not keep the pointer.
    V->ControllingForm = nullptr;
}

TEST_F(ChannelDecoding, RedoxIsNeverReplaced)
{
    Device.Answer(InfoQuery(137),
                  InfoReply(137, QByteArray::fromHex("04") + SingleToBE(0.0f) + SingleToBE(10.0f)));
    // -100 + 2 * 5000 = 9900, far above the full scale of 10. This type stores it unchanged, where
    // the temperature channel would store 0.
    AnswerCoefficients(Device, 137, {-100, 2});
    auto R = Make<TQK137>();
    Device.Feed(Word(5000) + QByteArray(2, 0));
    EXPECT_DOUBLE_EQ(R->Values[1].Value, 9900.0);
}

TEST_F(ChannelDecoding, VolumeCounterAndFlowByte)
{
    // Data part: status, battery, flow byte (3), volume word (4-5), flow out (6).
    Device.Answer(InfoQuery(134), InfoReply(134, QByteArray::fromHex("0607")));
    // 0.2 is below the border of 0.25, so the counter word reads in tenths: 12345 becomes 1234.5.
    // The flow byte 0a is only kept as Raw1.
    AnswerCoefficients(Device, 134, {0.2f});
    auto V = Make<TQK134>();
    // Position byte 9 less 3 is 6, the byte after the volume word. It also counts tenths: hex 25
    // is 37, so 3.7.
    Device.Answer(InfoQuery(109), InfoReply(109, QByteArray::fromHex("09")));
    auto F = Make<TQK109>();
    Device.Feed(Frame(0, QByteArray::fromHex("0a") + Word(12345) + QByteArray::fromHex("25")));
    EXPECT_EQ(V->Values[1].Raw1, 10u);
    EXPECT_EQ(V->Values[1].Raw2, 12345u);
    EXPECT_EQ(V->FormatValue(1), "1234.5");
    EXPECT_NEAR(F->Values[1].Value, 3.7, 1e-12);
    // 2 % of the range of 9.9 is 0.198, which is left free below 0 and above 9.9.
    EXPECT_NEAR(F->DefaultYMin, -0.198, 1e-12);
    EXPECT_NEAR(F->DefaultYMax, 10.098, 1e-12);
}

TEST_F(ChannelDecoding, VolumeOfACoarseCounter)
{
    Device.Answer(InfoQuery(108), InfoReply(108, QByteArray::fromHex("0607")));
    // 0.5 is above the border, so the word counts whole units and the same 12345 shows without a
    // decimal.
    AnswerCoefficients(Device, 108, {0.5f});
    auto V = Make<TQK108>();
    Device.Feed(Frame(0, QByteArray::fromHex("0a") + Word(12345)));
    EXPECT_EQ(V->FormatValue(1), "12345");
}

TEST_F(ChannelDecoding, VolumeOf134WithoutInformationStaysZero)
{
    // No reply is scripted, so the channel has no positions. It must not read the frame at
    // position 0 but store 0.
    auto V = Make<TQK134>();
    Device.Feed(Frame(0, QByteArray::fromHex("0a") + Word(12345)));
    EXPECT_EQ(V->Values[1].Value, 0.0);
}

TEST_F(ChannelDecoding, NonFiniteResultsAreStoredAsZero)
{
    // An infinite coefficient times a zero raw word gives NaN; an infinite
    // one times a non-zero word gives infinity: neither reaches a value.
    const float Inf = std::numeric_limits<float>::infinity();
    Device.Answer(InfoQuery(110),
                  InfoReply(110, QByteArray::fromHex("04") + SingleToBE(-2.0f) + SingleToBE(35.0f)));
    AnswerCoefficients(Device, 110, {0, Inf, 0});
    auto T = Make<TQK110>();
    Device.Answer(InfoQuery(137),
                  InfoReply(137, QByteArray::fromHex("06") + SingleToBE(0.0f) + SingleToBE(1.0f)));
    // The infinite factor meets a word at position 3 here; the temperature channel reads position
    // 1 and the pressure channel 5 and 3.
    AnswerCoefficients(Device, 137, {0, Inf});
    auto R = Make<TQK137>();
    auto P = MakePressure<TQK106>(106, {0, 0, 0, Inf, 0, 0, 0, 1, 0});
    for (const quint16 Raw : {quint16(0), quint16(7)}) {
        // Four equal words, so each channel finds Raw at its own position. All positions are odd
        // and thus fall on the start of a word.
        Device.Feed(Word(Raw) + Word(Raw) + Word(Raw) + Word(Raw));
        const int N = Device.Samples;
        // The three pointers have different types; the casts bring them to their common base so
        // that one loop can check them.
        for (TQKDevCompMonitoring* C :
             {static_cast<TQKDevCompMonitoring*>(T.get()), static_cast<TQKDevCompMonitoring*>(R.get()),
              static_cast<TQKDevCompMonitoring*>(P.get())})
            EXPECT_EQ(C->Values[N].Value, 0.0) << C->CompType << " raw " << Raw;
    }
    // The averaging of these values stays finite too.
    T->SetFilterNo(1);
    EXPECT_EQ(T->Values[2].Value, 0.0);
}

TEST_F(ChannelDecoding, NewOpeningAreaChangesTheAxisButNotTheStoredValues)
{
    Device.Answer(InfoQuery(108), InfoReply(108, QByteArray::fromHex("0607")));
    // Starts with 0.5, so the first frame stores the word 1000 as 1000.
    AnswerCoefficients(Device, 108, {0.5f});
    auto V = Make<TQK108>();
    Device.Feed(Frame(0, QByteArray::fromHex("0a") + Word(1000)));
    V->Coefficients[0] = 0.1f; // as the volume dialog stores it
    // Writing the coefficient alone changes neither axis nor decimals; this call derives them
    // again. 0.1 is below 0.25, so the axis ends at 65000 / 10 = 6500, here without the 2 %
    // margin.
    V->ApplyVolumeSettings();
    EXPECT_EQ(V->YAxisMax, 6500.0);
    EXPECT_EQ(V->YAxisMin, 0.0);
    EXPECT_EQ(V->Decimals, 1);
    // Samples already stored keep the scaling they were taken with. The next frame has the same
    // word 1000 and gives 100, so one list can hold values of both scalings.
    EXPECT_EQ(V->Values[1].Value, 1000.0);
    Device.Feed(Frame(0, QByteArray::fromHex("0a") + Word(1000)));
    EXPECT_NEAR(V->Values[2].Value, 100.0, 1e-4);
}
