#include "edits/QKMaskEdit.h"

#include "edits/QKControlMessage.h"
#include "edits/QKEditKeyRules.h"
#include "edits/QKFocusMoves.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>

namespace {

constexpr int kFontPixels = 15;
const QString kFontFamily = QStringLiteral("Arial");

} // namespace

TQKMaskEdit::TQKMaskEdit(const QString& Mask, int InitialWidth, QWidget* Parent) : QLineEdit(Parent)
{
    QFont F(kFontFamily);
    F.setPixelSize(kFontPixels);
    F.setBold(true);
    setFont(F);
    setInputMask(Mask);
    resize(InitialWidth, sizeHint().height());
    connect(this, &QLineEdit::textChanged, this, [this] { TextChanged(); });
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
