#include "edits/QKMaskEdit.h"

#include "edits/QKControlMessage.h"
#include "edits/QKEditKeyRules.h"
#include "edits/QKFocusMoves.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QStyle>
#include <QStyleOptionFrame>
#include <algorithm>

namespace {

constexpr int kFontPixels = 15;
// QLineEdit's own space left and right of its text.
constexpr int kLineEditMargin = 2;
constexpr int kCursorWidth = 1;
const QString kFontFamily = QStringLiteral("Arial");

} // namespace

TQKMaskEdit::TQKMaskEdit(const QString& Mask, int InitialWidth, QWidget* Parent) : QLineEdit(Parent)
{
    QFont F(kFontFamily);
    F.setPixelSize(kFontPixels);
    F.setBold(true);
    setFont(F);
    setInputMask(Mask);
    FInitialWidth = InitialWidth;
    FitWholeText();
    resize(minimumWidth(), sizeHint().height());
    connect(this, &QLineEdit::textChanged, this, [this] { TextChanged(); });
}

void TQKMaskEdit::FitWholeText()
{
    // Wide enough for every place of the mask, whatever the layout offers:
    // a clipped "04:48" reads as "04:4".
    QString Widest = displayText();
    for (QChar& C : Widest)
        if (C == QLatin1Char('_') || C.isDigit() || C == QLatin1Char(' '))
            C = QLatin1Char('0');
    QStyleOptionFrame Opt;
    initStyleOption(&Opt);
    const QMargins M = textMargins() + contentsMargins();
    const int Text =
        fontMetrics().horizontalAdvance(Widest) + 2 * kLineEditMargin + M.left() + M.right() + kCursorWidth;
    const QSize Need =
        style()->sizeFromContents(QStyle::CT_LineEdit, &Opt, QSize(Text, fontMetrics().height()), this);
    setMinimumWidth(std::max(FInitialWidth, Need.width()));
}

void TQKMaskEdit::changeEvent(QEvent* Event)
{
    QLineEdit::changeEvent(Event);
    if (Event->type() == QEvent::FontChange || Event->type() == QEvent::StyleChange)
        FitWholeText();
}

void TQKMaskEdit::SetOwnText(const QString& Text)
{
    const bool Was = FHandling;
    FHandling = false;
    const int Cursor = cursorPosition();
    const int SelStart = selectionStart();
    const int SelLength = selectedText().size();
    setText(Text);
    if (SelStart >= 0 && SelLength > 0)
        setSelection(SelStart, SelLength);
    else
        setCursorPosition(Cursor);
    FHandling = Was;
}

void TQKMaskEdit::keyPressEvent(QKeyEvent* Event)
{
    if (IsEnterKey(Event->key())) {
        PostTabKey(this);
        Event->accept();
        return;
    }
    QLineEdit::keyPressEvent(Event);
}

void TQKMaskEdit::focusOutEvent(QFocusEvent* Event)
{
    QLineEdit::focusOutEvent(Event);
    if (FFailing || !IsFocusMovedAway(Event))
        return;
    if (!InputValid()) {
        ValidationFailed();
        return;
    }
    Q_EMIT OnExit();
}

void TQKMaskEdit::ValidationFailed()
{
    FFailing = true;
    setFocus(Qt::OtherFocusReason);
    QApplication::beep();
    ShowControlMessage(this, kInvalidDataText);
    FFailing = false;
}
