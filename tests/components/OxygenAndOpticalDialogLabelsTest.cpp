// What the channels write into their open dialog's labels for the cursor sample.
#include "OxygenChannelFixture.h"

#include "channels/QKAttitudeChannels.h"
#include "channels/QKElectrodeChannels.h"
#include "channels/QKMultiRangeFluorometer.h"
#include "channels/QKOxygenSensors.h"
#include "computed/QKOxygenConcentrationChannels.h"

namespace {

class OxygenAndOpticalDialogLabelsTest : public OxygenChannelFixture
{
  protected:
    TFakeInputChannel Temperature{Device, 110};
    TFakeInputChannel Pressure{Device, 106};
    TFakeInputChannel Salinity{Device, 32768};

    // Different decimals for each input, so the text of a label shows which channel formatted it.
    void SetUp() override
    {
        Temperature.SetDecimals(3);
        Pressure.SetDecimals(1);
        Salinity.SetDecimals(4);
    }
    // Opens the channel's dialog: controlling mode, selected, a labels form.
    void Open(TQKDevComp& C, TFakeLabelsForm& Form)
    {
        // Puts the device and the channel in the state of an open dialog. The form is only
        // borrowed, so each test sets ControllingForm back to null before the form goes away.
        Device.Controlling = true;
        C.Selected = true;
        C.ControllingForm = &Form;
    }
};

} // namespace

TEST_F(OxygenAndOpticalDialogLabelsTest, AmtSensorShowsRawTemperatureAndVoltageOfTheCursorSample)
{
    // Only two of the nine coefficients are answered; the others fail and stay 0.
    AnswerConfig(113, Bytes({7}) + Singles({200}), {0.1f, 0.001f});
    TQK113 C(Device);
    C.SetLink(TCompLink::Temperature, &Temperature);
    TFakeLabelsForm Form(&C);
    Open(C, Form);
    for (const int Raw : {1000, 2000}) {
        // The linked temperature needs its sample before Step, because the channel reads it at the
        // same sample index while decoding.
        Temperature.Add(Raw / 100.0);
        Step({&C}, Frame({{4, Raw}}));
    }
    EXPECT_EQ(Form.Labels[1], "") << "the refresh after decoding uses the cursor, still 0";
    Device.Cursor = 1;
    // Moving the cursor does not write the labels by itself; the refresh does.
    C.RefreshControllingForm();
    EXPECT_EQ(Form.Labels[1], "1000");
    EXPECT_EQ(Form.Labels[2], "10.000");
    // The voltage of the cursor sample, 0.1 + 0.001 * 1000, not that of the later word 2000.
    EXPECT_EQ(Form.Labels[3], "1.1000");
    // The form is declared after the channel and so destroyed before it; the channel must not keep
    // the pointer.
    C.ControllingForm = nullptr;
}

TEST_F(OxygenAndOpticalDialogLabelsTest, PhShowsTheLastElectrodeVoltage)
{
    AnswerConfig(141, Bytes({7}) + Singles({0, 14}), {0, 0.001f, 0, 59.16f});
    TQK141 C(Device);
    C.SetLink(TCompLink::Temperature, &Temperature);
    TFakeLabelsForm Form(&C);
    for (const int Raw : {100, 250}) {
        Temperature.Add(25);
        Step({&C}, Frame({{4, Raw}}));
    }
    Open(C, Form);
    Device.Cursor = 1;
    C.RefreshControllingForm();
    EXPECT_EQ(Form.Labels[1], "100");
    EXPECT_EQ(Form.Labels[2], "25.000");
    // Label 1 follows the cursor, but the voltage is the one from the latest decoding: 0.001 *
    // 250, although the cursor sample has the word 100.
    EXPECT_EQ(Form.Labels[3], "0.2500");
    C.ControllingForm = nullptr;
}

TEST_F(OxygenAndOpticalDialogLabelsTest, OxygenSensorShowsBothWordsPressureAndIntermediates)
{
    // Simple factors keep the intermediates easy to check: 1 * 80 gives 80.000 and 0.01 * 2000
    // gives 20.000.
    std::vector<float> Coefs{0, 1, 0, 0.01f, 0, 1, 0, 1, 1, 0.001f, 1013.25f};
    AnswerConfig(164, Bytes({7, 9}) + Singles({250}), Coefs);
    TQK164 C(Device);
    C.SetLink(TCompLink::Pressure, &Pressure);
    TFakeLabelsForm Form(&C);
    Open(C, Form);
    // With the cursor already on the coming sample, the refresh after decoding fills the labels
    // and no separate call is needed.
    Device.Cursor = 1;
    Pressure.Add(12.34);
    Step({&C}, Frame({{4, 80}, {6, 2000}}));
    EXPECT_EQ(Form.Labels[1], "80");
    EXPECT_EQ(Form.Labels[2], "2000");
    // 12.34 appears with the single decimal of the pressure channel.
    EXPECT_EQ(Form.Labels[3], "12.3");
    EXPECT_EQ(Form.Labels[4], "80.000");
    EXPECT_EQ(Form.Labels[5], "20.000");
    EXPECT_EQ(Form.Labels[6], "20.000");
    C.ControllingForm = nullptr;
}

TEST_F(OxygenAndOpticalDialogLabelsTest, ComputedOxygenShowsItsInputs)
{
    TFakeInputChannel Source(Device, 112);
    Source.SetDecimals(2);
    TQK32773 C(Device);
    C.SetLink(TCompLink::Source, &Source);
    C.SetLink(TCompLink::Temperature, &Temperature);
    C.SetLink(TCompLink::Salinity, &Salinity);
    TQK32774 Mg(Device);
    // The second channel reads the result of the first, so C has to stand before Mg in Step.
    Mg.SetLink(TCompLink::Source, &C);
    TFakeLabelsForm Form(&C), MgForm(&Mg);
    Open(C, Form);
    Open(Mg, MgForm);
    Device.Cursor = 1;
    Source.Add(98.765);
    Temperature.Add(20);
    Salinity.Add(35);
    // The frame is all zeros because both channels take their inputs from links, not from data
    // words.
    Step({&C, &Mg}, QByteArray(8, '\0'));
    EXPECT_EQ(Form.Labels[1], "98.77");
    EXPECT_EQ(Form.Labels[2], "20.000");
    EXPECT_EQ(Form.Labels[3], "35.0000");
    // Compared with the stored value itself, so this checks the link and the three decimals, not
    // the oxygen formula.
    EXPECT_EQ(MgForm.Labels[1], FormatFloatDot("0.000", C.Values[1].Value));
    C.ControllingForm = nullptr;
    Mg.ControllingForm = nullptr;
}

TEST_F(OxygenAndOpticalDialogLabelsTest, FluorometerLabelsSitOnTheCursorSamplesRangePanel)
{
    AnswerConfig(116, Bytes({7, 9}) + Singles({5, 50, 500, 5000}), {0, 1, 0, 1, 0, 1, 0, 1});
    TQK116 C(Device);
    TFakeLabelsForm Form(&C);
    Step({&C}, Frame({{4, 11}, {6, 3, false}}));
    // Type 116 has four ranges, so 9 is a range number without a panel.
    Step({&C}, Frame({{4, 22}, {6, 9, false}}));
    Open(C, Form);
    Device.Cursor = 1;
    C.RefreshControllingForm();
    EXPECT_EQ(Form.Panel, 3);
    EXPECT_EQ(Form.Labels[1], "11");
    Device.Cursor = 2;
    C.RefreshControllingForm();
    EXPECT_EQ(Form.Panel, 3) << "no panel for range 9: the labels stay";
    // The text still moves on to the new sample even though the panel does not.
    EXPECT_EQ(Form.Labels[1], "22");
    C.ControllingForm = nullptr;
}

TEST_F(OxygenAndOpticalDialogLabelsTest, RollShowsThePitchChannelsRawWords)
{
    AnswerConfig(151, Bytes({7, 9}), {0, 1000, 0, 1000});
    TQK151 Pitch(Device);
    TQK32792 Roll(Device);
    Roll.SetLink(TCompLink::Source, &Pitch);
    TFakeLabelsForm Form(&Roll);
    Open(Roll, Form);
    Device.Cursor = 1;
    // Pitch decodes first, since Roll has no words of its own and shows those of its source for
    // the same sample.
    Step({&Pitch, &Roll}, Frame({{4, 123}, {6, 456}}));
    EXPECT_EQ(Form.Labels[1], "123");
    EXPECT_EQ(Form.Labels[2], "456");
    Roll.ControllingForm = nullptr;
}

TEST_F(OxygenAndOpticalDialogLabelsTest, NewFluorometerDialogPutsTheLabelsOnTheCurrentRangesPanel)
{
    AnswerConfig(142, Bytes({7, 9}) + Singles({50, 500}), {0, 1, 0, 1});
    TQK142 C(Device);
    TFakeLabelsForm* Created = nullptr;
    // The lambda hands the new form to the channel and also notes it in Created, through which the
    // test inspects and deletes it.
    Device.Factory.Register(142, [&Created](TQKDevComp& Owner) -> TQKForm* {
        Created = new TFakeLabelsForm(&Owner);
        return Created;
    });
    for (const int Range : {2, 7}) {
        // The cursor stays at 0, so the panel follows the range of the sample just decoded.
        Step({&C}, Frame({{4, 1}, {6, Range, false}}));
        C.CreateControllingForm();
        ASSERT_TRUE(Created);
        EXPECT_EQ(Created->Panel, 2) << "range " << Range << ": every range but 1 uses the second panel";
        // Cleared before the delete so that the channel is not left with a dangling pointer.
        C.ControllingForm = nullptr;
        delete Created;
        // Back to null, so the assertion in the next pass proves that a new form was made.
        Created = nullptr;
    }
}
