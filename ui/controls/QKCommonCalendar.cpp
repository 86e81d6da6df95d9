#include "controls/QKCommonCalendar.h"

#include <cmath>

namespace {

const QString kShortDateFormat = QStringLiteral("dd.mm.yyyy");

double WholeDays(TDateTime V)
{
    return std::trunc(V);
}

// The time of day of a date-time; before day 0 the fraction counts from the day's start as well.
double TimeOfDay(TDateTime V)
{
    return std::fabs(V - std::trunc(V));
}

} // namespace

QString TQKCommonCalendar::ShortDateText(TDateTime Day)
{
    if (!std::isfinite(Day))
        return QString();
    return FormatDateTime(kShortDateFormat, WholeDays(Day));
}

bool TQKCommonCalendar::Refuse(const QString& Text)
{
    FLastError = Text;
    return false;
}

bool TQKCommonCalendar::CheckDateRange(TDateTime Day)
{
    if (FMaxDate != 0 && Day > FMaxDate)
        return Refuse(kDateAboveMaxText.arg(ShortDateText(FMaxDate)));
    if (FMinDate != 0 && Day < FMinDate)
        return Refuse(kDateBelowMinText.arg(ShortDateText(FMinDate)));
    return true;
}

bool TQKCommonCalendar::SetDate(TDateTime V)
{
    if (!std::isfinite(V))
        return Refuse(kDateNotSetText);
    const TDateTime New = ComposeDateTime(WholeDays(V), TimeOfDay(FDate));
    if (New == 0)
        HandleEmptyDate();
    // On a refusal the control shows the previous date again.
    if (!CheckDateRange(WholeDays(New))) {
        SetControlDate(FDate);
        return false;
    }
    if (!SetControlDate(New)) {
        SetControlDate(FDate);
        return Refuse(kDateNotSetText);
    }
    FLastError.clear();
    FDate = New;
    return true;
}

bool TQKCommonCalendar::SetTime(TDateTime V)
{
    if (!std::isfinite(V))
        return Refuse(kDateNotSetText);
    if (TimeOfDay(V) == TimeOfDay(FDate)) {
        FLastError.clear();
        return true;
    }
    const TDateTime New = ComposeDateTime(WholeDays(FDate), TimeOfDay(V));
    if (New == 0) {
        if (!FShowCheckbox)
            return Refuse(kNeedCheckboxText);
        SetChecked(false);
        FLastError.clear();
        return true;
    }
    if (!CheckDateRange(WholeDays(New)))
        return false;
    if (!SetControlDate(New)) {
        SetControlDate(FDate);
        return Refuse(kDateNotSetText);
    }
    FLastError.clear();
    FDate = New;
    return true;
}

bool TQKCommonCalendar::SetMinDate(TDateTime V)
{
    const TDateTime Day = WholeDays(V);
    if (!std::isfinite(V))
        return Refuse(kRangeNotSetText);
    if (FMaxDate != 0 && Day > FMaxDate)
        return Refuse(kDateAboveMaxText.arg(ShortDateText(FMaxDate)));
    if (Day == FMinDate) {
        FLastError.clear();
        return true;
    }
    FMinDate = Day;
    return ApplyRange();
}

bool TQKCommonCalendar::SetMaxDate(TDateTime V)
{
    const TDateTime Day = WholeDays(V);
    if (!std::isfinite(V))
        return Refuse(kRangeNotSetText);
    if (FMinDate != 0 && Day < FMinDate)
        return Refuse(kDateBelowMinText.arg(ShortDateText(FMinDate)));
    if (Day == FMaxDate) {
        FLastError.clear();
        return true;
    }
    FMaxDate = Day;
    return ApplyRange();
}

// A date outside the new range moves onto it, keeping its time of day.
bool TQKCommonCalendar::ApplyRange()
{
    FLastError.clear();
    const double Day = WholeDays(FDate);
    if (FMinDate != 0 && Day < FMinDate)
        FDate = ComposeDateTime(FMinDate, TimeOfDay(FDate));
    else if (FMaxDate != 0 && Day > FMaxDate)
        FDate = ComposeDateTime(FMaxDate, TimeOfDay(FDate));
    if (!SetControlRange(FMinDate, FMaxDate))
        return Refuse(kRangeNotSetText);
    SetControlDate(FDate);
    return true;
}

void TQKCommonCalendar::SetDateAndLimits(TDateTime ADate, TDateTime AMin, TDateTime AMax)
{
    FAllowedMin = AMin;
    FAllowedMax = AMax;
    FDate = ADate;
    SetControlDate(ADate);
    DateChanged();
}

void TQKCommonCalendar::DateChanged()
{
    FDateValid = FDate >= FAllowedMin && FDate <= FAllowedMax;
    ShowDateValid(FDateValid);
}

void TQKCommonCalendar::SetShowToday(bool V)
{
    FShowToday = V;
    ApplyCalendarStyle();
}

void TQKCommonCalendar::SetShowTodayCircle(bool V)
{
    FShowTodayCircle = V;
    ApplyCalendarStyle();
}

void TQKCommonCalendar::SetWeekNumbers(bool V)
{
    FWeekNumbers = V;
    ApplyCalendarStyle();
}
