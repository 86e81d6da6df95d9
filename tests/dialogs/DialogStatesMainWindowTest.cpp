// The controlling dialogs' buttons and states as an operator meets them in
// the real main window: a simulated water sampler with flowmeters whose rows
// open the dialogs by mouse clicks, the filling dialog driving the sampler,
// the send controls following the connection after Stop Session, the raw
// captions of the pressure dialog, zero coefficients, the deck unit's empty
// window, and the Space key on an instrument that keeps no log.

#include "../device/SimTestFiles.h"

#include "DialogsMainWindowFixture.h"

#include "base/QKfoControlling.h"
#include "comp/QKDevCompMonitoring.h"
#include "edits/QKDoubleEdit.h"
#include "manual/QKfo100Controlling.h"
#include "windows/QKRowPanel.h"
#include "windows/QKfoComponents.h"

#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

namespace {

class DialogStatesMainWindow : public TDialogsMainWindowFixture
{
  protected:
    DialogStatesMainWindow() : TDialogsMainWindowFixture({QStringLiteral("SIM_TOVR 1503.qks")}) {}
    TDialogMessageReader DialogMessages{Messages};

    // A water sampler (pressure, filling, depth programme) with the three
    // flowmeter kinds, in controlling mode.
    void StartWaterSampler()
    {
        StartSimulated("ZOV 43", TSimFileBuilder(10, 43)
                                     .Comp(106, QByteArray::fromHex("0608") + SingleToBE(500.0f))
                                     .Comp(130, QByteArray::fromHex("0a") + WordToBE(100) + QByteArray(1, 5))
                                     .Listed(129)
                                     .Comp(148, WordToBE(129) + WordToBE(152) + WordToBE(153))
                                     .Listed(152)
                                     .Listed(153)
                                     .Comp(108, QByteArray::fromHex("0c0d"))
                                     .Comp(134, QByteArray::fromHex("0f10"))
                                     .Comp(136, QByteArray::fromHex("1213"))
                                     .Bytes());
    }

    // A left click on the row's name button, as the operator opens a dialog;
    // the dialog once it is shown.
    QWidget* OpenByRow(quint16 Type)
    {
        TQKDevComp* C = Component(Type);
        if (!C)
            return nullptr;
        QWidget* Rows = Main->ComponentsWindow->RowPanel();
        QTest::mouseClick(Rows, Qt::LeftButton, {}, C->BoundsRect().topLeft() + C->NameRect.center());
        QWidget* D = nullptr;
        (void)QTest::qWaitFor(
            [&] {
                D = dynamic_cast<QWidget*>(C->ControllingForm);
                return D && D->isVisible();
            },
            10000);
        return D;
    }
    static QPushButton* Button(QWidget* D, const char* Name) { return D->findChild<QPushButton*>(Name); }
};

TEST_F(DialogStatesMainWindow, TheFillingDialogFillsEmptiesAndStopsTheSampler)
{
    ASSERT_NO_FATAL_FAILURE(StartWaterSampler());
    QWidget* D = OpenByRow(130);
    ASSERT_NE(D, nullptr);
    QPushButton* Fill = Button(D, "buFillSampler");
    QPushButton* Empty = Button(D, "buEmptySampler");
    ASSERT_TRUE(Fill && Empty);
    auto* Level = dynamic_cast<TQKDevCompMonitoring*>(Component(130));
    const auto LevelNow = [&] { return Level->Values[Level->Values.Count() - 1].Raw1; };

    // Each click goes to the instrument, which then reports the movement.
    ASSERT_TRUE(QTest::qWaitFor([&] { return Fill->isEnabled() && Fill->text() == "Fill Sampler"; }, 20000));
    QTest::mouseClick(Fill, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Fill->text() == "STOP" && Fill->isEnabled(); }, 20000))
        << "the simulated sampler never started filling";
    EXPECT_EQ(Empty->text(), "STOP");
    ASSERT_TRUE(QTest::qWaitFor([&] { return LevelNow() > 0; }, 20000));
    QTest::mouseClick(Fill, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Fill->text() == "Fill Sampler"; }, 20000))
        << "the simulated sampler never stopped";
    const double Stopped = LevelNow();

    ASSERT_TRUE(QTest::qWaitFor([&] { return Empty->isEnabled(); }, 20000));
    QTest::mouseClick(Empty, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Empty->text() == "STOP"; }, 20000))
        << "the simulated sampler never started emptying";
    ASSERT_TRUE(QTest::qWaitFor([&] { return LevelNow() < Stopped; }, 20000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return Empty->isEnabled(); }, 20000));
    QTest::mouseClick(Empty, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Empty->text() == "Empty Sampler"; }, 20000));
    EXPECT_FALSE(Device().Busy);
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join('|').toStdString();
}

TEST_F(DialogStatesMainWindow, AfterStopSessionOnlyControlsThatWorkOnTheFileStayEnabled)
{
    ASSERT_NO_FATAL_FAILURE(StartWaterSampler());
    const struct
    {
        quint16 Type;
        std::vector<const char*> Disabled, Enabled;
    } Cases[] = {
        {130, {"buSendIt", "buFillSampler", "buEmptySampler"}, {}},
        {106, {"buReset"}, {"buSendIt"}},
        {108, {"buSendIt"}, {"buResetVolume"}},
        {134, {"buSendIt", "buResetVolume"}, {}},
        {136, {"buSendIt"}, {"buResetVolume"}},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Type);
        if (!Device().DeviceConnected) {
            Main->acCloseFile->trigger();
            ASSERT_NO_FATAL_FAILURE(StartInControllingMode("ZOV 43"));
        }
        QWidget* D = OpenByRow(C.Type);
        ASSERT_NE(D, nullptr);
        for (const char* Name : C.Disabled) {
            QPushButton* B = Button(D, Name);
            ASSERT_NE(B, nullptr) << Name;
            (void)QTest::qWaitFor([&] { return B->isEnabled(); }, 20000);
        }
        Main->acStopSession->trigger();
        ASSERT_FALSE(Device().DeviceConnected);
        ASSERT_EQ(dynamic_cast<QWidget*>(Component(C.Type)->ControllingForm), D) << "the dialog stays open";
        for (const char* Name : C.Disabled)
            EXPECT_FALSE(Button(D, Name)->isEnabled()) << Name;
        for (const char* Name : C.Enabled)
            EXPECT_TRUE(Button(D, Name)->isEnabled()) << Name;
    }
}

TEST_F(DialogStatesMainWindow, ThePressureDialogNamesTheWordsItShowsAndZeroCoefficientsReadZero)
{
    ASSERT_NO_FATAL_FAILURE(StartWaterSampler());
    auto* Pressure = dynamic_cast<TQKDevCompMonitoring*>(Component(106));
    ASSERT_NE(Pressure, nullptr);
    QWidget* D = OpenByRow(106);
    ASSERT_NE(D, nullptr);
    const auto ValueBeside = [&](const QString& Caption) -> QString {
        for (QLabel* L : D->findChildren<QLabel*>())
            if (L->text() == Caption && L->objectName().endsWith("Caption"))
                if (auto* V = D->findChild<QLabel*>(L->objectName().chopped(7)))
                    return V->text();
        return QStringLiteral("no label captioned ") + Caption;
    };
    // The labels follow every sample; between two samples they show the cursor's.
    const int Before = Device().SampleCount;
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return Device().SampleCount > Before && Device().CursorSample > 0; }, 20000));
    const auto& Sample = Pressure->Values[Device().CursorSample];
    ASSERT_NE(Sample.Raw1, Sample.Raw2) << "the two words must be told apart";
    EXPECT_EQ(ValueBeside("Pressure raw"), QString::number(Sample.Raw1)) << "the pressure word";
    EXPECT_EQ(ValueBeside("Pressure temp raw"), QString::number(Sample.Raw2)) << "the temperature word";

    int Zeros = 0;
    for (int I = 0; I < 9; ++I)
        if (Pressure->Coefficients[size_t(I)] == 0.0f) {
            ++Zeros;
            auto* E = D->findChild<TQKDoubleEdit*>(QStringLiteral("edCal%1").arg(I));
            ASSERT_NE(E, nullptr);
            EXPECT_EQ(E->text(), "0E+0") << "Cal " << I;
        }
    EXPECT_GT(Zeros, 0) << "the simulated sensor has zero coefficients";
}

TEST_F(DialogStatesMainWindow, TheDeckUnitsRowOpensItsEmptyWindowLikeEveryOtherRow)
{
    ASSERT_NO_FATAL_FAILURE(
        StartSimulated("TRV 44", TSimFileBuilder(1, 44)
                                     .Listed(100)
                                     .Comp(106, QByteArray::fromHex("0608") + SingleToBE(500.0f))
                                     .Bytes()));
    TQKDevComp* Deck = Component(100);
    ASSERT_NE(Deck, nullptr);
    EXPECT_EQ(Deck->CompName, "Topside Relay");
    for (int Round = 0; Round < 2; ++Round) {
        SCOPED_TRACE(Round);
        auto* D = dynamic_cast<TQKfo100Controlling*>(OpenByRow(100));
        ASSERT_NE(D, nullptr) << "the deck unit's row opened nothing";
        EXPECT_EQ(Device().CurrentForm, D) << "it takes the dialogs' place";
        EXPECT_EQ(Device().SelectedComponent, Deck);
        EXPECT_EQ(D->windowTitle(), "Topside Relay []");
        // Another row replaces it, and the deck unit's row opens it anew.
        ASSERT_NE(OpenByRow(106), nullptr);
        EXPECT_EQ(Deck->ControllingForm, nullptr);
    }
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join('|').toStdString();
}

TEST_F(DialogStatesMainWindow, SpaceOnAnInstrumentWithoutLogSaysCommentsAreNotStored)
{
    ASSERT_NO_FATAL_FAILURE(StartInControllingMode("TOVR 1503"));
    ASSERT_EQ(Device().DeviceType, 15);
    int Editors = 0;
    QTimer Answer;
    QObject::connect(&Answer, &QTimer::timeout, [&] {
        if (auto* W = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            ++Editors;
            W->accept();
        }
    });
    Answer.start(20);
    const int MenuBefore = Main->mmComments->actions().size();
    QTest::keyClick(Main.get(), Qt::Key_Space);
    QTest::qWait(300);
    EXPECT_EQ(Editors, 0) << "no comment is typed that could not be kept";
    EXPECT_EQ(Main->mmComments->actions().size(), MenuBefore);
    EXPECT_TRUE(Messages.contains("Comments are not stored for this instrument."))
        << Messages.join('|').toStdString();
}

} // namespace
