// The extras of the calibration dialogs on the scripted fake instrument:
// zero resets, the range selector, the averaging time, and the computations
// that must never write a zero or infinite slope.

#include "DialogTestSupport.h"

#include "QKComponentTypes.h"
#include "calibration/QKCalibrationMath.h"
#include "calibration/QKfoCalibration.h"
#include "comp/QKComponentRegistry.h"
#include "comp/QKDevCompMonitoring.h"
#include "edits/QKDoubleEdit.h"
#include "link/QKDeviceMessages.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <cmath>

namespace {

// Exercises the special controls of the calibration dialogs, byte by byte against scripted
// replies, and the arithmetic behind them. A typical test presets coefficients, opens the dialog,
// empties the log of sent commands, scripts the replies and clicks; it then compares the commands,
// the stored coefficients and the collected messages. Where a calculation has no usable slope, the
// tests expect no coefficient write and the old value kept. The last test needs no dialog and
// checks the air saturation formulas by putting their results back into the sensor model.
QByteArray SetCoef(quint16 Type, int Index, float V)
{
    return CompPayload(Type, cmdSetCoefficient, QByteArray(1, char(Index))) + SingleToBE(V);
}

QByteArray Echo(quint16 Type, int Index, float V)
{
    return CompPayload(Type, rcCoefficient, QByteArray(1, char(Index))) + SingleToBE(V);
}

QByteArray Byte(int V)
{
    return QByteArray(1, char(V));
}

// Can hold several components at once and catches the dialogs' messages in a list. MessageHook is
// shared by all dialogs, so the destructor must put the earlier one back; the replacement captures
// this and would dangle.
class CalibrationExtras : public DialogTest
{
  protected:
    CalibrationExtras()
    {
        RegisterAllComponentTypes();
        TQKfoControlling::MessageHook = [this](QWidget*, const QString& T) { Messages.push_back(T); };
    }
    ~CalibrationExtras() override
    {
        // The message box again, for the tests that come after.
        TQKfoControlling::MessageHook = FMessageBox;
        Drain();
        // The plain pointers in Comps go first, then the components they point to.
        Device.Comps.clear();
        Channels.clear();
        QKComponentRegistry::Clear();
    }
    // The reference stays valid when later calls grow the vector, because the vector moves the
    // unique_ptrs and not the components.
    TQKDevCompMonitoring& Make(quint16 Type)
    {
        Channels.emplace_back(dynamic_cast<TQKDevCompMonitoring*>(QKComponentRegistry::Create(Type, Device)));
        Device.Comps.append(Channels.back().get());
        return *Channels.back();
    }
    // Answers every coefficient write with its own value.
    void EchoWrites(quint16 Type, int Index, float V)
    {
        Device.Answer(SetCoef(Type, Index, V), Echo(Type, Index, V));
    }
    // Empties the log of sent commands and keeps the coefficient writes, so queries sent on the
    // way do not disturb a comparison.
    std::vector<QByteArray> Writes()
    {
        std::vector<QByteArray> W;
        for (const QByteArray& P : TakeSent())
            if (P.size() > 2 && quint8(P.at(2)) == cmdSetCoefficient)
                W.push_back(P);
        return W;
    }

    std::vector<std::unique_ptr<TQKDevCompMonitoring>> Channels;
    std::vector<QString> Messages;

  private:
    // Member initializers run before the constructor body, so this saves the hook before it is
    // replaced.
    const std::function<void(QWidget*, const QString&)> FMessageBox = TQKfoControlling::MessageHook;
};

} // namespace

TEST_F(CalibrationExtras, APressureResetStoresTheZeroOnlyWhenItChanged)
{
    Device.Connected = true;
    TQKDevCompMonitoring& P = Make(106);
    P.Coefficients[6] = 3.0f;
    auto* D = Open<TQKfoCalibration>(P);
    ASSERT_NE(D, nullptr);
    TakeSent();
    // 006a is type 106, 80 the request and 81 its reply, followed by a zero byte and the value.
    // Two replies to the same request are used in turn: the first click gets 3.0, equal to the
    // stored zero, the second 4.5.
    Device.Answer(QByteArray::fromHex("006a80"), QByteArray::fromHex("006a8100") + SingleToBE(3.0f));
    Device.Answer(QByteArray::fromHex("006a80"), QByteArray::fromHex("006a8100") + SingleToBE(4.5f));
    D->buExtra->click();
    EXPECT_EQ(TakeSent(), std::vector<QByteArray>{QByteArray::fromHex("006a80")});
    EXPECT_EQ(Device.Restarts, 0) << "the same zero changes nothing";
    D->buExtra->click();
    EXPECT_EQ(P.Coefficients[6], 4.5f);
    EXPECT_EQ(D->Edit(6)->Value(), 4.5);
    EXPECT_EQ(Device.Restarts, 1);

    // A replayed file: the reset needs the instrument, the coefficients do not.
    Device.Connected = false;
    // A change of Connected does not reach the buttons by itself here; BuEnabled applies the
    // enable rules again.
    D->BuEnabled(true);
    EXPECT_FALSE(D->buExtra->isEnabled());
    EXPECT_TRUE(D->buSendIt->isEnabled());
}

TEST_F(CalibrationExtras, PitchAndRollResetGoesOnAfterAFailedPitchAndNeedsTheInstrument)
{
    TQKDevCompMonitoring& A = Make(151);
    auto* D = Open<TQKfoCalibration>(A);
    ASSERT_NE(D, nullptr);
    EXPECT_FALSE(D->buExtra->isEnabled()) << "a replayed file is never zeroed";
    Device.Connected = true;
    D->BuEnabled(true);
    TakeSent();
    // 0097 is type 151. Just the second request, 81, has a reply; 80 for pitch runs into its
    // time-out, yet 81 must still be sent and its value stored in coefficient 2.
    Device.Answer(QByteArray::fromHex("009781"), QByteArray::fromHex("00978102") + SingleToBE(-1.5f));
    D->buExtra->click(); // pitch unanswered
    EXPECT_EQ(TakeSent(),
              (std::vector<QByteArray>{QByteArray::fromHex("009780"), QByteArray::fromHex("009781")}));
    EXPECT_EQ(A.Coefficients[2], -1.5f);
}

TEST_F(CalibrationExtras, TheRangeSelectorShowsSetsAndRestoresTheRange)
{
    Device.Connected = true;
    TQKDevCompMonitoring& F = Make(116);
    // 0074 is type 116. The dialog asks for the range in its deferred start, so the reply is
    // scripted before the event is delivered below.
    Device.Answer(QByteArray::fromHex("007414"), QByteArray::fromHex("00741502"));
    auto* D = Open<TQKfoCalibration>(F);
    ASSERT_NE(D, nullptr);
    QCoreApplication::sendPostedEvents(D, DeviceEventType(WM_DEFERRED_START));
    // The items stand for the ranges 0, 3, 1, 4, 2 in that order, so range 2 is found at item 4.
    // Item index and range byte must not be confused.
    EXPECT_EQ(D->RangeButtons->checkedId(), 4) << "range 2 is the last item";
    TakeSent();

    // "Range 1" (item 2) sends range byte 1; the instrument answers 0: "Auto".
    Device.Answer(QByteArray::fromHex("00740701"), QByteArray::fromHex("00740800"));
    D->RangeButtons->button(2)->click();
    EXPECT_EQ(TakeSent(), std::vector<QByteArray>{QByteArray::fromHex("00740701")});
    EXPECT_EQ(D->RangeButtons->checkedId(), 0);
    EXPECT_EQ(D->CurrentRange, 0);

    // The item already shown sends nothing.
    D->RangeButtons->button(0)->click();
    EXPECT_TRUE(TakeSent().empty());

    // Not answered: the selection goes back to the range in force.
    D->RangeButtons->button(3)->click();
    EXPECT_EQ(D->RangeButtons->checkedId(), 0);
    EXPECT_EQ(D->CurrentRange, 0);

    // A reply outside the list is ignored.
    Device.Answer(QByteArray::fromHex("00740703"), QByteArray::fromHex("00740809"));
    D->RangeButtons->button(1)->click();
    // Item 1 requests range 3. The reply names 9, which no item stands for, so the requested range
    // stays in force.
    EXPECT_EQ(D->CurrentRange, 3);
    EXPECT_FALSE(Device.IsBusy);

    Device.Connected = false;
    D->BuEnabled(true);
    EXPECT_FALSE(D->rgMBEinstellung->isEnabled());
}

TEST_F(CalibrationExtras, TheAveragingTimeIsSentWithinItsLimits)
{
    Device.Connected = true;
    TQKDevCompMonitoring& V = Make(138);
    auto* D = Open<TQKfoCalibration>(V);
    ASSERT_NE(D, nullptr);
    // The pairs are the typed and the sent time: 2 is raised to 5, 45 is lowered to 30. The edit
    // must then show the value sent, not the one typed.
    for (const auto& [Typed, Sent] : {std::pair<int, int>{2, 5}, {45, 30}}) {
        TakeSent();
        Device.Answer(QByteArray::fromHex("008a82") + Byte(Sent), QByteArray::fromHex("008a83") + Byte(Sent));
        Type(D->edMesszyklus, QString::number(Typed));
        D->buSendIt->click();
        EXPECT_EQ(TakeSent(), std::vector<QByteArray>{QByteArray::fromHex("008a82") + Byte(Sent)}) << Typed;
        EXPECT_EQ(D->edMesszyklus->Value(), Sent);
    }
}

TEST_F(CalibrationExtras, ThePhCalibrationWritesInterceptAndSlopeOrRefusesAZeroSlope)
{
    Device.Connected = true;
    TQKDevCompMonitoring& Ph = Make(141);
    auto* D = Open<TQKfoCalibration>(Ph);
    ASSERT_NE(D, nullptr);
    // The voltage falls by 0.36 over 6 pH units, a slope of -0.06. The temperature factor at 25 is
    // 0.983175625, so the coefficient is about -0.05899. It is narrowed to float because the test
    // compares the bytes sent.
    const float C3 = float(PhSlopeCoefficient(PhRegression({4, 7, 10}, {0.18, 0, -0.18})->Slope, 25));
    EXPECT_NEAR(C3, -0.06 * (1.0732 - 0.0977325 + 0.007708125), 1e-7);
    // Coefficient 2 is expected to be the line's voltage at pH 7, which is 0 for these points, and
    // not its value at pH 0.
    EchoWrites(141, 2, 0.0f);
    EchoWrites(141, 3, C3);
    // Starts away from the result 0, so that writing coefficient 2 is a real change. The edit was
    // filled when the dialog opened and has to be set as well.
    Ph.Coefficients[2] = 1.0f;
    D->Edit(2)->SetAsDouble(1.0);
    Type(D->edTemp, "25");
    const double PhV[] = {4, 7, 10}, U[] = {0.18, 0, -0.18};
    for (int I = 0; I < 3; ++I) {
        D->edPH[size_t(I)]->SetAsDouble(PhV[I]);
        D->edU[size_t(I)]->SetAsDoubleRed(U[I]);
    }
    TakeSent();
    D->buExtra->click();
    EXPECT_EQ(Writes(), (std::vector<QByteArray>{SetCoef(141, 2, 0.0f), SetCoef(141, 3, C3)}));
    // Slope keeps the plain regression result, without the temperature factor that went into
    // coefficient 3.
    EXPECT_NEAR(D->Slope, -0.06, 1e-12);
    EXPECT_EQ(D->edU[0]->FontColor(), D->edU[0]->NormalColor());

    // Three equal pH values or an empty field: a message, nothing written.
    for (int I = 0; I < 3; ++I)
        D->edPH[size_t(I)]->SetAsDouble(7);
    D->buExtra->click();
    D->edPH[0]->clear();
    D->buExtra->click();
    EXPECT_TRUE(Writes().empty());
    EXPECT_EQ(Messages.size(), 2u);
    EXPECT_EQ(Ph.Coefficients[3], C3);
}

TEST_F(CalibrationExtras, SaturationButtonsNeverWriteAZeroSlope)
{
    Device.Connected = true;
    // 114 with U = C2 (no sample: raw 0, U = C0): refused with a message.
    TQKDevCompMonitoring& A = Make(114);
    A.Coefficients[0] = 0.5f;
    A.Coefficients[2] = 0.5f;
    // A value that neither the default nor a failed calculation would leave behind, so an unwanted
    // store would show.
    A.Coefficients[3] = 7.0f;
    auto* D = Open<TQKfoCalibration>(A);
    ASSERT_NE(D, nullptr);
    TakeSent();
    D->buExtra->click();
    EXPECT_TRUE(Writes().empty());
    EXPECT_EQ(A.Coefficients[3], 7.0f);
    EXPECT_EQ(Messages.size(), 1u);

    // 112 with raw 0 sends nothing; offline its button is off.
    TQKDevCompMonitoring& G = Make(112);
    auto* D112 = Open<TQKfoCalibration>(G);
    ASSERT_NE(D112, nullptr);
    D112->buExtra->click();
    EXPECT_TRUE(Writes().empty());
    Device.Connected = false;
    D112->BuEnabled(true);
    EXPECT_FALSE(D112->buExtra->isEnabled());
}

TEST_F(CalibrationExtras, TheTwoPointOxygenCalibrationStartsFromTheEditContents)
{
    Device.Connected = true;
    for (quint16 T : {144, 154}) {
        SCOPED_TRACE(T);
        TQKDevCompMonitoring& O = Make(T);
        // Differs from the 5 typed below: starting from the stored 1 would give C10 = 2 instead of
        // 10.
        O.Coefficients[10] = 1.0f;
        O.Coefficients[11] = 2.0f;
        auto* D = Open<TQKfoCalibration>(O);
        ASSERT_NE(D, nullptr);
        Type(D->Edit(10), "5"); // typed by hand, not sent
        Type(D->edU[0], "0");
        Type(D->edU[1], "50");
        EchoWrites(T, 10, 10.0f);
        EchoWrites(T, 11, 4.0f);
        TakeSent();
        // At 1013.25 hPa and 0 °C the target is exactly 100 %: C10 = (5 - 0) / 50 x 100, C11 = 100 / 50 x 2.
        D->buExtra->click();
        EXPECT_EQ(Writes(), (std::vector<QByteArray>{SetCoef(T, 10, 10.0f), SetCoef(T, 11, 4.0f)}));
    }
}

TEST_F(CalibrationExtras, TheAirSaturationCalibrationNeedsItsSecondPointAndRefusesEqualPoints)
{
    Device.Connected = true;
    TQKDevCompMonitoring& O = Make(164);
    O.Coefficients[7] = 1.0f;
    O.Coefficients[9] = 0.0f;
    O.Coefficients[10] = 1013.25f;
    auto* D = Open<TQKfoCalibration>(O);
    ASSERT_NE(D, nullptr);
    EXPECT_FALSE(D->buExtra->isEnabled());
    // Each of these buttons takes the current signal as one point; the calibration button stays
    // off until both are taken.
    D->buGetU[0]->click();
    EXPECT_FALSE(D->buExtra->isEnabled()) << "only point 1 taken";
    D->buGetU[1]->click();
    EXPECT_TRUE(D->buExtra->isEnabled());
    EXPECT_EQ(D->buExtra->text(), "Twopoint-Calibration");
    TakeSent();
    // Both points from the same sample: the same signal at 0 % and 100 %.
    D->buExtra->click();
    EXPECT_TRUE(Writes().empty());
    EXPECT_EQ(Messages.size(), 1u);
    // The refused attempt also drops the points: the caption falls back and both points have to be
    // taken again.
    EXPECT_EQ(D->buExtra->text(), "Calibration");
    EXPECT_FALSE(D->buExtra->isEnabled());
}

TEST(CalibrationMath, AirSaturationPointsReadTheirNominalValues)
{
    // The sensor's model: value = 100 (S - C6) C7 C8 / ((C10 - es) 0.2095) at p = 0.
    const double C7 = 1.0, C9 = 0.0, C10 = 1013.25;
    // The second value is the signal, the third the temperature and the last the nominal
    // saturation that the calibrated sensor should read at that point.
    const TAirSatPoint P1{0, 1000, 20, 0}, P2{0, 21000, 20, 100};
    const auto Reads = [&](const TAirSatResult& R, const TAirSatPoint& P) {
        // The water vapour pressure in hPa by the Magnus formula, about 23.3 at 20 °C. It is taken
        // off the air pressure before the oxygen share of 0.2095 is applied.
        const double Es = 6.112 * std::exp(17.62 * P.Temperature / (P.Temperature + 243.12));
        return 100.0 * (P.Signal - R.C6) * C7 * R.C8 / ((C10 - Es) * 0.2095);
    };
    // The result must not depend on which of the two points was taken first.
    for (const auto& [A, B] : {std::pair{P1, P2}, std::pair{P2, P1}}) {
        const std::optional<TAirSatResult> R = AirSatTwoPoints(A, B, C7, C9, C10);
        ASSERT_TRUE(R);
        EXPECT_NEAR(Reads(*R, P1), 0.0, 1e-9);
        EXPECT_NEAR(Reads(*R, P2), 100.0, 1e-9);
    }
    // The second argument equals the signal of P2, so their difference, the divisor, is 0 and the
    // optional comes back empty.
    EXPECT_FALSE(AirSatOnePoint(P2, 21000, C7, C9, C10)) << "a zero divisor gives no slope";
}
