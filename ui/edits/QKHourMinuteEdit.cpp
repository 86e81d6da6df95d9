#include "edits/QKHourMinuteEdit.h"

namespace {
constexpr int kHourMinuteEditWidth = 59;
constexpr int kHoursPos = 1;
constexpr int kHoursLen = 4;
constexpr int kMinutesPos = 6;
constexpr int kMinutesLen = 2;
} // namespace

TQKHourMinuteEdit::TQKHourMinuteEdit(QWidget* Parent)
    : TQKMaskEdit(kHourMinuteMask, kHourMinuteEditWidth, Parent),
      FNormalColor(palette().color(QPalette::Text))
{
    SetAsDateTime(0);
}

void TQKHourMinuteEdit::SetAsDateTime(TDateTime V)
{
    FValue = ClampHourMinute(V);
    SetOwnText(HourMinuteText(FValue));
    SetFontColor(FNormalColor);
}

bool TQKHourMinuteEdit::InputValid() const
{
    TDateTime V = 0;
    return HourMinuteFromText(displayText(), V) == TQKHourMinuteParse::Ok;
}

void TQKHourMinuteEdit::GetHoursMinutes(quint8& Minutes, quint16& Hours) const
{
    int H = 0;
    int M = 0;
    Hours = ReadDigitField(displayText(), kHoursPos, kHoursLen, H) ? static_cast<quint16>(H) : 0;
    Minutes = ReadDigitField(displayText(), kMinutesPos, kMinutesLen, M) ? static_cast<quint8>(M) : 0;
}

void TQKHourMinuteEdit::SetHoursMinutes(quint8 Minutes, quint16 Hours)
{
    SetOwnText(HourMinuteText(Hours, Minutes));
    SetFontColor(InputValid() ? FNormalColor : QColor(Qt::red));
}

QColor TQKHourMinuteEdit::FontColor() const
{
    return palette().color(QPalette::Text);
}

void TQKHourMinuteEdit::SetFontColor(const QColor& Color)
{
    QPalette P = palette();
    P.setColor(QPalette::Text, Color);
    setPalette(P);
}

void TQKHourMinuteEdit::TextChanged()
{
    if (!Handling())
        return;
    TDateTime V = 0;
    const TQKHourMinuteParse Result = HourMinuteFromText(displayText(), V);
    if (Result == TQKHourMinuteParse::Ok) {
        FValue = V;
        // A count beyond 8759:59 shows the largest one it was taken as.
        if (HourMinuteText(FValue) != displayText())
            SetOwnText(HourMinuteText(FValue));
    }
    SetFontColor(Result == TQKHourMinuteParse::MinutesTooLarge ? QColor(Qt::red) : FNormalColor);
    Q_EMIT OnChange();
}
