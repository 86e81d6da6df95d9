// The inclinometer of the shipped demo as an operator meets it: in
// controlling mode a click on the "Pitch" row and on the "Roll" row opens
// the same pitch-and-roll dialog, whose raw captions stand beside their own
// axis's word, and whose coefficients, typed and sent from either row, are
// the pitch channel's.

#include "DialogsMainWindowFixture.h"

#include "base/QKfoControlling.h"
#include "comp/QKDevCompMonitoring.h"
#include "edits/QKDoubleEdit.h"

#include <QLabel>
#include <QPushButton>

namespace {

class InclinometerMainWindow : public TDialogsMainWindowFixture
{
  protected:
    InclinometerMainWindow() : TDialogsMainWindowFixture({"SIM_TRV 1301.qks"}) {}

    TQKDevCompMonitoring* Pitch() { return dynamic_cast<TQKDevCompMonitoring*>(Component(151)); }

    TQKfoControlling* Open(quint16 Type)
    {
        return OpenFromRow<TQKfoControlling>(Type, [&](TQKfoControlling& D) {
            const QLabel* Raw = D.findChild<QLabel*>("laRaw1");
            return !Device().Busy && Raw && !Raw->text().isEmpty() && Raw->text() != "0";
        });
    }

    // The value label standing on the caption's line.
    static const QLabel* ValueBeside(const TQKfoControlling& D, const QString& Caption)
    {
        const QLabel* Cap = nullptr;
        for (const QLabel* L : D.paLeft->findChildren<QLabel*>())
            if (L->text() == Caption)
                Cap = L;
        if (!Cap)
            return nullptr;
        for (const char* Name : {"laRaw1", "laRaw2"}) {
            const QLabel* V = D.findChild<QLabel*>(Name);
            if (V && V->geometry().center().y() == Cap->geometry().center().y() &&
                V->geometry().right() < Cap->geometry().left())
                return V;
        }
        return nullptr;
    }
};

} // namespace

TEST_F(InclinometerMainWindow, BothRowsOpenThePitchAndRollDialogWithEachCaptionBesideItsOwnWord)
{
    ASSERT_NO_FATAL_FAILURE(StartInControllingMode("TRV 1301"));
    ASSERT_NE(Pitch(), nullptr);
    ASSERT_NE(Component(32792), nullptr);

    struct TRow
    {
        quint16 Type;
        const char* Title;
    };
    for (const TRow Row : {TRow{32792, "Roll [°]"}, TRow{151, "Pitch [°]"}, TRow{32792, "Roll [°]"}}) {
        SCOPED_TRACE(Row.Type);
        TQKDevComp* C = Component(Row.Type);
        TQKfoControlling* D = Open(Row.Type);
        ASSERT_NE(D, nullptr) << "no dialog: " << Messages.join('|').toStdString();
        EXPECT_EQ(D->objectName(), "foControlling151") << "the same kind of dialog from both rows";
        EXPECT_EQ(D->windowTitle(), Row.Title);
        EXPECT_EQ(D->Component(), C);
        EXPECT_EQ(Device().CurrentForm, D);
        EXPECT_EQ(Device().SelectedComponent, C);
        const quint16 Other = Row.Type == 151 ? 32792 : 151;
        EXPECT_EQ(Component(Other)->ControllingForm, nullptr) << "the other row's dialog is released";

        // Read in one go: a new frame refreshes the labels and moves the cursor together.
        const QLabel* PitchWord = ValueBeside(*D, "Pitch raw");
        const QLabel* RollWord = ValueBeside(*D, "Roll raw");
        ASSERT_NE(PitchWord, nullptr);
        ASSERT_NE(RollWord, nullptr);
        const TMessData& Sample = Pitch()->Values[Device().CursorSample];
        ASSERT_NE(Sample.Raw1, Sample.Raw2) << "the words must differ to tell them apart";
        EXPECT_EQ(PitchWord->text().toStdString(), std::to_string(Sample.Raw1));
        EXPECT_EQ(RollWord->text().toStdString(), std::to_string(Sample.Raw2));
    }
}

// The roll's zero and scale are the pitch channel's coefficients 2 and 3:
// typed in the dialog the roll row opened and sent, the instrument holds them
// and the pitch channel shows them when its own row is clicked.
TEST_F(InclinometerMainWindow, CoefficientsSentFromTheRollRowAreThePitchChannels)
{
    ASSERT_NO_FATAL_FAILURE(StartInControllingMode("TRV 1301"));
    TQKfoControlling* D = Open(32792);
    ASSERT_NE(D, nullptr) << Messages.join('|').toStdString();
    auto* RollZero = D->findChild<TQKDoubleEdit*>("edCal2");
    auto* Send = D->findChild<QPushButton*>("buSendIt");
    ASSERT_NE(RollZero, nullptr);
    ASSERT_NE(Send, nullptr);
    ASSERT_TRUE(Send->isEnabled());
    RollZero->selectAll();
    QTest::keyClicks(RollZero, "30000");
    QTest::mouseClick(Send, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !Device().Busy && Device().DeviceConnected; }, 15000));
    ASSERT_NE(Pitch(), nullptr);
    EXPECT_FLOAT_EQ(Pitch()->Coefficients[2], 30000.0f);
    EXPECT_FLOAT_EQ(Pitch()->Coefficients[0], 32768.0f) << "the pitch zero stays";

    TQKfoControlling* P = Open(151);
    ASSERT_NE(P, nullptr);
    auto* Shown = P->findChild<TQKDoubleEdit*>("edCal2");
    ASSERT_NE(Shown, nullptr);
    EXPECT_DOUBLE_EQ(Shown->AsDouble(), 30000.0);
}
