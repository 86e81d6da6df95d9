#include "FocusForm.h"
#include "controls/QKDatePicker.h"

#include <gtest/gtest.h>

#include <QCalendarWidget>
#include <QSignalSpy>

namespace {

constexpr TDateTime kDay = 46000; // 09.12.2025

TEST(TQKDatePicker, ControlValuesRoundTrip)
{
    for (TDateTime V : {kDay, kDay + 0.5, kDay + 0.999988426, 1.25, 0.0}) {
        EXPECT_NEAR(TQKDatePicker::FromControl(TQKDatePicker::ToControl(V)), V, 1e-8) << V;
    }
    EXPECT_EQ(TQKDatePicker::ToControl(kDay + 0.75).toString("dd.MM.yyyy HH:mm"), "09.12.2025 18:00");
}

TEST(TQKDatePicker, OutsideTheWindowIsRedWithoutChange)
{
    TFocusForm<TQKDatePicker> F;
    QSignalSpy Changes(F.Control, &TQKDatePicker::OnChange);
    F.Control->SetDateAndLimits(kDay + 20, kDay, kDay + 10);
    EXPECT_EQ(F.Control->CurrentColor(), QColor(Qt::red));
    EXPECT_FALSE(F.Control->DateValid());
    EXPECT_EQ(Changes.count(), 0);
    EXPECT_EQ(F.Control->date(), QDate(2025, 12, 29));

    // The operator steps the day back into the window.
    F.Control->setSelectedSection(QDateTimeEdit::DaySection);
    for (int I = 0; I < 10; ++I)
        QTest::keyClick(F.Control, Qt::Key_Down);
    EXPECT_EQ(F.Control->date(), QDate(2025, 12, 19));
    EXPECT_TRUE(F.Control->DateValid());
    EXPECT_NE(F.Control->CurrentColor(), QColor(Qt::red));
    EXPECT_EQ(Changes.count(), 1);
}

TEST(TQKDatePicker, LeavingARedPickerIsRefused)
{
    TFocusForm<TQKDatePicker> F;
    F.Control->SetDateAndLimits(kDay + 20, kDay, kDay + 10);
    F.Leave();
    EXPECT_EQ(F.Messages, QStringList{kInvalidDataText});
    EXPECT_TRUE(F.Control->hasFocus());

    F.Control->SetDateAndLimits(kDay + 5, kDay, kDay + 10);
    F.Leave();
    EXPECT_EQ(F.Messages.size(), 1);
    EXPECT_TRUE(F.Next->hasFocus());
}

TEST(TQKDatePicker, TimeTypedIntoADateFormatIsKept)
{
    TFocusForm<TQKDatePicker> F;
    F.Control->SetFormat(QStringLiteral("dd.MM.yyyy HH:mm"));
    F.Control->SetDateAndLimits(kDay + 0.5, kDay, kDay + 10);
    F.Control->setSelectedSection(QDateTimeEdit::HourSection);
    QTest::keyClick(F.Control, Qt::Key_Up);
    EXPECT_NEAR(F.Control->Date(), kDay + 13.0 / 24, 1e-9);
}

TEST(TQKDatePicker, CloseUpFiresOnlyForAnAllowedDate)
{
    TFocusForm<TQKDatePicker> F;
    F.Control->SetDateAndLimits(kDay + 5, kDay, kDay + 10);
    QSignalSpy Drops(F.Control, &TQKDatePicker::OnDropDown);
    QSignalSpy Closes(F.Control, &TQKDatePicker::OnCloseUp);
    QSignalSpy Changes(F.Control, &TQKDatePicker::OnChange);
    QWidget* Popup = F.Control->calendarWidget()->window();

    Popup->show();
    EXPECT_TRUE(F.Control->DroppedDown());
    F.Control->setDate(QDate(2025, 12, 30)); // picked in the calendar, outside the window
    EXPECT_EQ(Changes.count(), 0) << "no change while the calendar is open";
    Popup->hide();
    EXPECT_FALSE(F.Control->DroppedDown());
    EXPECT_EQ(Drops.count(), 1);
    EXPECT_EQ(Closes.count(), 0);
    EXPECT_FALSE(F.Control->DateValid());

    Popup->show();
    F.Control->setDate(QDate(2025, 12, 13));
    Popup->hide();
    EXPECT_EQ(Closes.count(), 1);
    EXPECT_EQ(Changes.count(), 1);
    EXPECT_DOUBLE_EQ(std::trunc(F.Control->Date()), kDay + 4);
}

TEST(TQKDatePicker, CalendarColoursReachTheDropDown)
{
    TQKDatePicker P;
    TMonthCalColors Colors;
    Colors.MonthBackColor = QColor(1, 2, 3);
    P.SetCalColors(Colors);
    EXPECT_EQ(P.calendarWidget()->palette().color(QPalette::Base), QColor(1, 2, 3));
}

TEST(TQKDatePicker, EnterMovesOn)
{
    TFocusForm<TQKDatePicker> F;
    QTest::keyClick(F.Control, Qt::Key_Return);
    F.Settle();
    EXPECT_TRUE(F.Next->hasFocus());
}

} // namespace
