// The real-time clock dialog of the clock demo, typed into as an operator
// does: "Set" sends the time the edit shows, and a time with a digit left
// out or deleted is no time to send.

#include "DialogsMainWindowFixture.h"

#include "controlling/QKClock105.h"
#include "manual/QKfo105Controlling.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <cmath>

namespace {

const TDateTime PcNow = EncodeDate(2026, 12, 15) + EncodeTime(8, 0, 0, 0);

class ClockDialogMainWindow : public TDialogsMainWindowFixture
{
  protected:
    ClockDialogMainWindow() : TDialogsMainWindowFixture({"SIM_WLM 2002.qks"})
    {
        TQK105::SetNowSource([] { return PcNow; });
    }
    ~ClockDialogMainWindow() override { TQK105::SetNowSource({}); }

    // The edit emptied with the keyboard, then Keys typed from its start.
    static void Retype(QLineEdit& E, const QString& Keys)
    {
        E.setFocus();
        E.selectAll();
        QTest::keyClick(&E, Qt::Key_Backspace);
        E.setCursorPosition(0);
        QTest::keyClicks(&E, Keys);
    }
};

} // namespace

TEST_F(ClockDialogMainWindow, SetSendsTheShownTimeAndOnlyAComplete)
{
    ASSERT_NO_FATAL_FAILURE(StartInControllingMode("WLM 2002"));
    auto* Clock = dynamic_cast<TQK105*>(Component(105));
    ASSERT_NE(Clock, nullptr);
    Clock->NameButtonClick();
    QTest::qWait(100);
    auto* D = dynamic_cast<TQKfo105Controlling*>(Clock->ControllingForm);
    ASSERT_NE(D, nullptr);
    ASSERT_TRUE(D->isVisible());

    struct TCase
    {
        const char* Name;
        std::function<void(QLineEdit&)> Type;
        const char* Shown;
    };
    const TCase Incomplete[] = {
        {"a digit left out", [](QLineEdit& E) { Retype(E, "1"); }, "1_ : __ : __"},
        {"the first digit deleted",
         [](QLineEdit& E) {
             Retype(E, "123456");
             E.setCursorPosition(0);
             QTest::keyClick(&E, Qt::Key_Delete);
         },
         "_2 : 34 : 56"},
        {"a digit of the seconds deleted",
         [](QLineEdit& E) {
             Retype(E, "123456");
             QTest::keyClick(&E, Qt::Key_Backspace);
         },
         "12 : 34 : 5_"},
    };
    const TDateTime Before = Clock->DeviceClockOffset();
    for (const TCase& C : Incomplete) {
        SCOPED_TRACE(C.Name);
        C.Type(*D->edTime);
        ASSERT_EQ(D->edTime->displayText(), C.Shown);
        EXPECT_TRUE(D->RadioButton2->isChecked());
        EXPECT_FALSE(D->buSet->isEnabled());
        EXPECT_TRUE(D->edTime->isEnabled()) << "the time stays editable";
        QTest::mouseClick(D->buSet, Qt::LeftButton);
        EXPECT_EQ(Clock->DeviceClockOffset(), Before) << "nothing set";
    }

    // Completed, the shown time goes out: the simulated clock takes it.
    Retype(*D->edTime, "123456");
    ASSERT_EQ(D->edTime->displayText(), "12 : 34 : 56");
    ASSERT_TRUE(D->buSet->isEnabled());
    QTest::mouseClick(D->buSet, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return D->buSet->isEnabled() && !Device().Busy; }, 5000));
    EXPECT_NEAR(Clock->DeviceClockOffset() * 86400.0,
                (PcNow - (std::floor(PcNow) + EncodeTime(12, 34, 56, 0))) * 86400.0, 0.5);
}
