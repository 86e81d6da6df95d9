#pragma once
// What a date picker and a month calendar share: the date, the hard range
// (MinDate, MaxDate) and the allowed window that colours the control. The
// rules live here, free of widgets; a control derives from it and puts the
// date on screen through the virtual operations.

#include "core/QKFunctions.h"

#include <QColor>
#include <QString>
#include <array>
#include <limits>

// The six colours of a month calendar, in their slot order.
struct TMonthCalColors
{
    QColor BackColor = QColor(Qt::white);
    QColor TextColor = QColor(Qt::black);
    QColor TitleBackColor = QColor(0x99, 0xB4, 0xD1);
    QColor TitleTextColor = QColor(0xFF, 0xFF, 0xFF);
    QColor MonthBackColor = QColor(0xFF, 0xFF, 0xFF);
    QColor TrailingTextColor = QColor(0x43, 0x4E, 0x54);
};

inline const QString kDateAboveMaxText = QStringLiteral("Das Datum überschreitet das Maximum von %1");
inline const QString kDateBelowMinText = QStringLiteral("Das Datum unterschreitet das Minimum von %1");
inline const QString kDateNotSetText = QStringLiteral("Kalenderzeit oder -datum konnte nicht gesetzt werden");
inline const QString kRangeNotSetText =
    QStringLiteral("Der max./min. Bereich des Kalenders konnte nicht gesetzt werden");
inline const QString kNeedCheckboxText =
    QStringLiteral("You must be in ShowCheckbox mode to set to this date");

class TQKCommonCalendar
{
  public:
    virtual ~TQKCommonCalendar() = default;

    TDateTime Date() const { return FDate; }
    // The new day keeps the current time of day. Refused (false, LastError)
    // outside [MinDate, MaxDate] or when the control does not take it; the
    // control then shows the previous date again.
    bool SetDate(TDateTime V);
    // The new time of day keeps the current day; 00:00 on day 0 needs the checkbox.
    bool SetTime(TDateTime V);
    // Whole days; 0 is no limit. A MaxDate below MinDate (or a MinDate above
    // MaxDate) is refused; a date outside the new range is moved onto it.
    TDateTime MinDate() const { return FMinDate; }
    TDateTime MaxDate() const { return FMaxDate; }
    bool SetMinDate(TDateTime V);
    bool SetMaxDate(TDateTime V);

    // The window of dates the operator may choose, checked on every change.
    TDateTime AllowedMin() const { return FAllowedMin; }
    TDateTime AllowedMax() const { return FAllowedMax; }
    // Sets the window and shows Date without a range check, then checks it.
    void SetDateAndLimits(TDateTime ADate, TDateTime AMin, TDateTime AMax);
    bool DateValid() const { return FDateValid; }

    bool ShowCheckbox() const { return FShowCheckbox; }
    void SetShowCheckbox(bool V) { FShowCheckbox = V; }
    bool Checked() const { return FChecked; }
    virtual void SetChecked(bool V) { FChecked = V; }

    // The drop-down month calendar: today's date below the grid, today's
    // cell circled, week numbers.
    bool ShowToday() const { return FShowToday; }
    void SetShowToday(bool V);
    bool ShowTodayCircle() const { return FShowTodayCircle; }
    void SetShowTodayCircle(bool V);
    bool WeekNumbers() const { return FWeekNumbers; }
    void SetWeekNumbers(bool V);

    TMonthCalColors& CalColors() { return FCalColors; }
    const TMonthCalColors& CalColors() const { return FCalColors; }

    // The text of the last refused change, empty after a taken one.
    const QString& LastError() const { return FLastError; }

    // Text of a whole day in the messages.
    static QString ShortDateText(TDateTime Day);

  protected:
    // Refuses a day outside [MinDate, MaxDate] (false, LastError).
    bool CheckDateRange(TDateTime Day);
    // The allowed-window check after every change of the date: colour,
    // DateValid and the change event.
    void DateChanged();
    // Stores a date the control already shows (no range check).
    void StoreDate(TDateTime V) { FDate = V; }

    virtual void HandleEmptyDate() {}
    // Shows the date in the control; false when the control refuses it.
    virtual bool SetControlDate(TDateTime V) = 0;
    // Applies [MinDate, MaxDate] to the control; false when the control refuses it.
    virtual bool SetControlRange(TDateTime Min, TDateTime Max) = 0;
    // Shows the outcome of the window check (normal or red) and fires the change event when valid.
    virtual void ShowDateValid(bool Valid) = 0;
    // Shows ShowToday, ShowTodayCircle and WeekNumbers in the month calendar.
    virtual void ApplyCalendarStyle() {}

    TMonthCalColors FCalColors;

  private:
    bool Refuse(const QString& Text);
    bool ApplyRange();

    TDateTime FDate = 0;
    TDateTime FMinDate = 0;
    TDateTime FMaxDate = 0;
    // Without a window set, every date is allowed.
    TDateTime FAllowedMin = std::numeric_limits<double>::lowest();
    TDateTime FAllowedMax = std::numeric_limits<double>::max();
    bool FDateValid = true;
    bool FShowToday = true;
    bool FShowTodayCircle = true;
    bool FWeekNumbers = false;
    bool FShowCheckbox = false;
    bool FChecked = true;
    QString FLastError;
};
