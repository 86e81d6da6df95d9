#include "edits/QKDoubleEdit.h"

#include "core/QKFunctions.h"
#include "edits/QKEditKeyRules.h"
#include "edits/QKFocusMoves.h"
#include "edits/QKNumberText.h"

#include <QFocusEvent>
#include <QKeyEvent>

namespace {

const QString kDefaultFormat = QStringLiteral("#,##0.00");

QString EditNumberText(const QString& Format, double V)
{
    return GroupedForEdit(FormatFloatDot(Format, V));
}

QString TextWithoutSelection(const QLineEdit& Edit)
{
    QString Text = Edit.text();
    if (Edit.hasSelectedText())
        Text.remove(Edit.selectionStart(), Edit.selectedText().size());
    return Text;
}

} // namespace

TQKDoubleEdit::TQKDoubleEdit(QWidget* Parent)
    : QLineEdit(Parent), FFormat(kDefaultFormat), FNormalColor(palette().color(QPalette::Text))
{
    connect(this, &QLineEdit::textChanged, this, &TQKDoubleEdit::TextChanged);
    connect(this, &QLineEdit::textEdited, this, &TQKDoubleEdit::TextEdited);
    SetAsDouble(0);
}

void TQKDoubleEdit::SetFormat(const QString& AFormat)
{
    FFormat = AFormat;
    SetAsDouble(AsDouble());
}

double TQKDoubleEdit::AsDouble()
{
    double V = 0;
    if (isModified() && ParseFloatDot(text(), V))
        FValue = V;
    FValue = Bounded(FValue);
    return FValue;
}

void TQKDoubleEdit::SetAsDouble(double V)
{
    ShowNumber(V);
    SetFontColor(FNormalColor);
}

void TQKDoubleEdit::SetAsDoubleRed(double V)
{
    ShowNumber(V);
    SetFontColor(Qt::red);
}

void TQKDoubleEdit::ShowNumber(double V)
{
    FValue = V;
    setText(EditNumberText(FFormat, V));
}

QColor TQKDoubleEdit::FontColor() const
{
    return palette().color(QPalette::Text);
}

bool TQKDoubleEdit::TextIsNumber() const
{
    double V = 0;
    return ParseFloatDot(text(), V);
}

void TQKDoubleEdit::SetFontColor(const QColor& Color)
{
    QPalette P = palette();
    P.setColor(QPalette::Text, Color);
    setPalette(P);
}

void TQKDoubleEdit::TextChanged()
{
    SetFontColor(isModified() ? QColor(Qt::red) : FNormalColor);
    Q_EMIT OnChange();
}

// A pasted or dropped "," becomes "." as a typed one does; the shown groups
// never use ",", so any "," here came from the operator.
void TQKDoubleEdit::TextEdited()
{
    if (!text().contains(QLatin1Char(',')))
        return;
    const int Cursor = cursorPosition();
    QString Fixed = text();
    Fixed.replace(QLatin1Char(','), QLatin1Char('.'));
    setText(Fixed);
    setModified(true);
    setCursorPosition(Cursor);
    TextChanged();
}

void TQKDoubleEdit::RestoreLastValue()
{
    setText(EditNumberText(FFormat, FValue));
}

void TQKDoubleEdit::keyPressEvent(QKeyEvent* Event)
{
    if (EnterMovesOn() && IsEnterKey(Event->key())) {
        PostTabKey(this);
        Event->accept();
        return;
    }
    switch (
        NumberEditKeyAction(Event->key(), Event->text(), text(), TextWithoutSelection(*this), isModified())) {
    case TQKKeyAction::Swallow:
        Event->accept();
        return;
    case TQKKeyAction::Restore:
        RestoreLastValue();
        Event->accept();
        return;
    case TQKKeyAction::Pass:
        break;
    }
    if (Event->text() == QLatin1String(",")) {
        QKeyEvent Point(Event->type(), Qt::Key_Period, Event->modifiers(), QStringLiteral("."),
                        Event->isAutoRepeat(), static_cast<ushort>(Event->count()));
        QLineEdit::keyPressEvent(&Point);
        Event->setAccepted(Point.isAccepted());
        return;
    }
    QLineEdit::keyPressEvent(Event);
}

// The key-up of a number edit is not passed on.
void TQKDoubleEdit::keyReleaseEvent(QKeyEvent* Event)
{
    Event->accept();
}

void TQKDoubleEdit::focusOutEvent(QFocusEvent* Event)
{
    QLineEdit::focusOutEvent(Event);
    if (IsFocusMovedAway(Event))
        Exited();
}

void TQKDoubleEdit::Exited()
{
    Q_EMIT OnExit();
}
