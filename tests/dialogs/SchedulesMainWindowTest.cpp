// The interval programming of the demo net sampler as an operator reaches it:
// the real main window runs the simulation, controlling mode is entered, a
// row click opens the dialog, a changed schedule is sent and the operator is
// told that the programming succeeded; the read-back shows it, and the print
// button opens the schedule's report in the preview.

#include "DialogsMainWindowFixture.h"

#include "edits/QKHourMinuteEdit.h"
#include "report/QKReport.h"
#include "report/QKReportPreview.h"
#include "report/QKdmPrint.h"
#include "report/QKfoReportPreview.h"
#include "schedules/QKfoIntervalControlling.h"
#include "windows/QKRowPanel.h"
#include "windows/QKfoComponents.h"

#include <QPushButton>

namespace {

class SchedulesMainWindow : public TDialogsMainWindowFixture
{
  protected:
    // The interval dialog once it has read the schedule from the instrument.
    TQKfoIntervalControlling* OpenIntervals()
    {
        TQKDevComp* C = Component(149);
        if (!C)
            return nullptr;
        ClickRow(*C);
        TQKfoIntervalControlling* D = nullptr;
        (void)QTest::qWaitFor(
            [&] {
                D = dynamic_cast<TQKfoIntervalControlling*>(C->ControllingForm);
                return D && D->isVisible() && D->buSendIt->isEnabled();
            },
            10000);
        return D;
    }
};

} // namespace

TEST_F(SchedulesMainWindow, AnIntervalScheduleIsProgrammedReadBackAndPrinted)
{
    ASSERT_NO_FATAL_FAILURE(StartInControllingMode("TRV XL"));
    QCoreApplication::processEvents();

    // The simulated sampler has released its first net: a schedule is
    // programmed only at the start, so the counter is reset first.
    TQKDevComp* Trip = Component(104);
    ASSERT_NE(Trip, nullptr);
    ClickRow(*Trip);
    QPushButton* Reset = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            auto* W = dynamic_cast<QWidget*>(Trip->ControllingForm);
            Reset = W ? W->findChild<QPushButton*>("buResetCounter") : nullptr;
            return Reset && Reset->isEnabled();
        },
        20000));
    QTest::mouseClick(Reset, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Device().TripPosition == 0; }, 20000));

    TQKfoIntervalControlling* D = OpenIntervals();
    ASSERT_NE(D, nullptr);
    ASSERT_TRUE(D->buSendIt->isEnabled()) << "the row click opens the read interval dialog";
    ASSERT_GE(D->Edits.size(), 2u);
    const QString LogBefore = Device().LogFileName;
    D->EditOf(0)->setText("0002:10");
    D->EditOf(1)->setText("0012:45");
    {
        TMessageBoxReader Reader;
        QTest::mouseClick(D->buSendIt, Qt::LeftButton);
        (void)QTest::qWaitFor([&] { return !Reader.Texts.isEmpty(); }, 20000);
        EXPECT_EQ(Reader.Texts, QStringList{"Programming succeeded"});
    }
    EXPECT_FALSE(Device().Busy);
    // The changed configuration starts a new log; the dialog of the new
    // configuration reads the schedule anew.
    ASSERT_TRUE(QTest::qWaitFor([&] { return Device().LogFileName != LogBefore; }, 10000));
    QTest::qWait(300);

    TQKDevComp* Pressure = Component(106);
    ASSERT_NE(Pressure, nullptr);
    ClickRow(*Pressure);
    QTest::qWait(200);
    D = OpenIntervals();
    ASSERT_NE(D, nullptr);
    EXPECT_EQ(D->EditOf(0)->text(), "0002:10");
    EXPECT_EQ(D->EditOf(1)->text(), "0012:45");

    // "Print Schedule": the schedule's report in the preview.
    int Pages = 0;
    QStringList Texts;
    Main->ReportPreview().OnShown = [&](TQKfoReportPreview& P) {
        TQKReport& R = Device().Reports().PrintModule->Report;
        while (!R.Prepared() && !R.Terminated())
            R.PrepareStep(TQKfoReportPreview::PagesPerStep);
        Pages = P.PageCount();
        for (int I = 0; I < Pages; ++I)
            Texts += R.Page(I).Texts();
        P.reject();
    };
    ASSERT_EQ(Device().Reports().PrintModule, nullptr) << "no report runs before the click";
    QTest::mouseClick(D->buPrintSchedule, Qt::LeftButton);
    EXPECT_EQ(Pages, 1);
    const QString All = Texts.join('\n');
    for (const char* T :
         {"Interval Programming", "Duration (hhhh:mm)", "Start interval:", "0002:10", "0012:45"})
        EXPECT_TRUE(All.contains(T)) << T << " in\n" << All.toStdString();
    EXPECT_EQ(Device().Reports().PrintModule, nullptr) << "the report's module ends with the preview";
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join('|').toStdString();
}
