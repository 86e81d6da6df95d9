#include "edits/QKClockEdit.h"

namespace {
constexpr int kClockEditWidth = 45;
}

TQKClockEdit::TQKClockEdit(TQKClockStyle Style, QWidget* Parent)
    : TQKMaskEdit(ClockLayout(Style).InputMask, kClockEditWidth, Parent), FStyle(Style)
{
    SetAsDateTime(0);
}

void TQKClockEdit::SetAsDateTime(TDateTime V)
{
    FValue = V;
    SetOwnText(ClockText(FStyle, V));
}

void TQKClockEdit::TextChanged()
{
    if (Handling()) {
        FValue = ClockValueFromText(FStyle, displayText(), FValue);
        const QString Shown = ClockText(FStyle, FValue);
        if (Shown != displayText())
            SetAsDateTime(FValue);
    }
    Q_EMIT OnChange();
}
