// The calibration dialog over every row of its table, with the program's own
// component types on the scripted fake instrument: the edits show the
// stored coefficients, a send writes only what changed and stores the echo,
// an opened file takes the value without a command, and the controls that
// need the instrument are off without one.

#include "DialogTestSupport.h"

#include "QKComponentTypes.h"
#include "calibration/QKCalibrationTypes.h"
#include "calibration/QKfoCalibration.h"
#include "comp/QKComponentRegistry.h"
#include "comp/QKDevCompMonitoring.h"
#include "comp/QKLinkedComponent.h"
#include "edits/QKDoubleEdit.h"

#include <QPushButton>

namespace {

// Runs the same three scenarios for each row of the calibration table: a connected send, an
// offline edit and a write that times out. The fixture creates the row's component, links a second
// one where the coefficients live elsewhere, and presets the coefficients before the dialog opens.
// The tests then type into an edit, press the send button and compare the bytes sent, the stored
// coefficient and the edit. Replies have to be scripted before the click that triggers the
// command.
QByteArray SetCoef(quint16 Type, int Index, float V)
{
    return CompPayload(Type, cmdSetCoefficient, QByteArray(1, char(Index))) + SingleToBE(V);
}

// Has the layout of the command but the reply's code, so a test can return a value other than the
// one sent.
QByteArray Echo(quint16 Type, int Index, float V)
{
    return CompPayload(Type, rcCoefficient, QByteArray(1, char(Index))) + SingleToBE(V);
}

// Channel is the component the dialog is opened on, Owner the one whose coefficients it edits.
// They differ when the row names a CoefficientOwner; Source then holds that second component, and
// is otherwise null.
class CalibrationDialog : public DialogTest, public ::testing::WithParamInterface<quint16>
{
  protected:
    void SetUp() override
    {
        RegisterAllComponentTypes();
        Row = FindCalibrationType(GetParam());
        ASSERT_NE(Row, nullptr);
        Channel.reset(dynamic_cast<TQKDevCompMonitoring*>(QKComponentRegistry::Create(GetParam(), Device)));
        ASSERT_NE(Channel, nullptr);
        Device.Comps.append(Channel.get());
        Owner = Channel.get();
        if (Row->CoefficientOwner) {
            Source.reset(dynamic_cast<TQKDevCompMonitoring*>(
                QKComponentRegistry::Create(Row->CoefficientOwner, Device)));
            Device.Comps.append(Source.get());
            // Without this link the dialog could not reach the coefficients of the other
            // component, so a refused link ends the setup.
            ASSERT_TRUE(
                dynamic_cast<TQKLinkedComponent*>(Channel.get())->SetLink(TCompLink::Source, Source.get()));
            Owner = Source.get();
        }
        // Gives neighbouring indices different values, 0.25 for index 0 and 1.75 for index 6, so a
        // mixed-up edit shows. Quarters are exact in binary, which lets the tests compare with
        // EXPECT_EQ.
        for (int I : Row->Coefficients)
            Owner->Coefficients[size_t(I)] = 0.25f * float(I + 1);
    }
    void TearDown() override
    {
        Drain();
        // Comps holds plain pointers to objects owned by Channel and Source, so it is emptied
        // before they are destroyed.
        Device.Comps.clear();
        Channel.reset();
        Source.reset();
        QKComponentRegistry::Clear();
    }

    const TQKCalibrationRow* Row = nullptr;
    std::unique_ptr<TQKDevCompMonitoring> Channel, Source;
    TQKDevCompMonitoring* Owner = nullptr;
};

} // namespace

TEST_P(CalibrationDialog, SendsOnlyTheChangedCoefficientAndStoresTheEcho)
{
    Device.Connected = true;
    auto* D = Open<TQKfoCalibration>(*Channel);
    ASSERT_NE(D, nullptr);
    for (int I : Row->Coefficients)
        EXPECT_EQ(D->Edit(I)->Value(), double(Owner->Coefficients[size_t(I)])) << I;
    EXPECT_EQ(D->buSendIt->text(), Row->SendCaption);
    // Discards whatever opening the dialog sent, so the next check sees just the click.
    TakeSent();

    // Nothing changed: nothing sent, no restart.
    D->buSendIt->click();
    EXPECT_TRUE(TakeSent().empty());
    EXPECT_EQ(Device.Restarts, 0);

    const int Index = Row->Coefficients.back();
    // The command is addressed to the owner of the coefficients, which for linked types is not the
    // type under test.
    const quint16 Address = Owner->CompType;
    // The instrument stores a rounded value: the edit shows what it echoed.
    Device.Answer(SetCoef(Address, Index, 1.5f), Echo(Address, Index, 1.25f));
    // A comma must work as the decimal separator: "1,5" goes out as 1.5.
    Type(D->Edit(Index), "1,5");
    D->buSendIt->click();
    const std::vector<QByteArray> Sent = TakeSent();
    ASSERT_FALSE(Sent.empty());
    // Looks at the first command alone, as others may follow the write.
    EXPECT_EQ(Sent.front(), SetCoef(Address, Index, 1.5f));
    EXPECT_EQ(Owner->Coefficients[size_t(Index)], 1.25f);
    EXPECT_EQ(D->Edit(Index)->Value(), 1.25);
    EXPECT_EQ(Device.Restarts, 1);
    EXPECT_FALSE(Device.IsBusy);
    EXPECT_TRUE(D->buSendIt->isEnabled());

    D->buSendIt->click();
    // Byte 2 is the command, after the two type bytes. The size test guards the access, and the
    // cast keeps codes from 0x80 up from comparing as negative where char is signed.
    for (const QByteArray& P : TakeSent())
        EXPECT_FALSE(P.size() > 2 && quint8(P.at(2)) == cmdSetCoefficient)
            << "a second press writes no coefficient";
}

TEST_P(CalibrationDialog, AnOpenedFileTakesTheValueWithoutACommand)
{
    Device.Connected = false;
    auto* D = Open<TQKfoCalibration>(*Channel);
    ASSERT_NE(D, nullptr);
    // Rows with another rule keep the send button usable on a replayed file; the rest of the test
    // applies to those.
    const bool SendUsable = Row->SendRule != TEnableRule::Connected;
    EXPECT_EQ(D->buSendIt->isEnabled(), SendUsable);
    if (D->buExtra && Row->ExtraRule == TEnableRule::Connected)
        EXPECT_FALSE(D->buExtra->isEnabled()) << "needs the instrument";
    if (!SendUsable)
        return;
    TakeSent();
    const int Index = Row->Coefficients.front();
    Type(D->Edit(Index), "2.5");
    D->buSendIt->click();
    EXPECT_TRUE(TakeSent().empty());
    // Offline there is no echo, so the typed value itself is stored and the file is marked as
    // modified.
    EXPECT_EQ(Owner->Coefficients[size_t(Index)], 2.5f);
    EXPECT_TRUE(Device.FileModified);
}

TEST_P(CalibrationDialog, AFailedWriteKeepsTheCoefficientAndTheTypedText)
{
    Device.Connected = true;
    auto* D = Open<TQKfoCalibration>(*Channel);
    ASSERT_NE(D, nullptr);
    const int Index = Row->Coefficients.front();
    const float Before = Owner->Coefficients[size_t(Index)];
    Type(D->Edit(Index), "7.5"); // unanswered: a time-out
    D->buSendIt->click();
    // The coefficient changes on an echo, not on the send, and the typed text stays so that the
    // user can try again.
    EXPECT_EQ(Owner->Coefficients[size_t(Index)], Before);
    EXPECT_EQ(D->Edit(Index)->text(), "7.5");
    EXPECT_EQ(Device.Restarts, 0);
    EXPECT_FALSE(Device.IsBusy);
}

// Makes one set of tests per table row, named by its type number, such as Type106. The names must
// be unique, so a type may appear in the table once. The list is built before any SetUp has run.
INSTANTIATE_TEST_SUITE_P(Types, CalibrationDialog, ::testing::ValuesIn([] {
                             std::vector<quint16> T;
                             for (const TQKCalibrationRow& R : CalibrationTypes())
                                 T.push_back(R.Type);
                             return T;
                         }()),
                         [](const ::testing::TestParamInfo<quint16>& I) {
                             return "Type" + std::to_string(I.param);
                         });
