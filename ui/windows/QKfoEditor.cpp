/*
 * Lets the operator edit a byte text in a modal dialog and gives bytes back. EditText() runs the
 * whole sequence: SetText() loads the memo and remembers both the bytes and the memo's own reading
 * of them, and after "Save" Text() compares against that reading to choose between the remembered
 * bytes and a fresh conversion. "Cancel" and Escape leave the caller's text untouched.
 */
#include "windows/QKfoEditor.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QScreen>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QVBoxLayout>

namespace {

constexpr int EditorWidth = 666;
constexpr int EditorHeight = 363;

} // namespace

TQKfoEditor::TQKfoEditor(QWidget* Owner)
    : QDialog(Owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                         Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("foEditor"));
    setWindowTitle(QStringLiteral("Logfile Editor"));
    resize(EditorWidth, EditorHeight);
    auto* Layout = new QVBoxLayout(this);
    FMemo = new QPlainTextEdit(this);
    FMemo->setObjectName(QStringLiteral("Memo1"));
    QFont F(QStringLiteral("Monospace"));
    F.setStyleHint(QFont::TypeWriter);
    F.setPixelSize(13);
    FMemo->setFont(F);
    FMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Layout->addWidget(FMemo, 1);
    auto* Buttons = new QHBoxLayout;
    Buttons->addStretch(1);
    auto* Save = new QPushButton(QStringLiteral("Save"), this);
    Save->setObjectName(QStringLiteral("Button1"));
    Save->setDefault(true);
    auto* Cancel = new QPushButton(QStringLiteral("Cancel"), this);
    Cancel->setObjectName(QStringLiteral("Button2"));
    // With auto-default off, moving the focus to "Cancel" does not make it the default button;
    // "Save" keeps that role.
    Save->setAutoDefault(false);
    Cancel->setAutoDefault(false);
    Buttons->addWidget(Save);
    Buttons->addWidget(Cancel);
    Layout->addLayout(Buttons);
    connect(Save, &QPushButton::clicked, this, &QDialog::accept);
    connect(Cancel, &QPushButton::clicked, this, &QDialog::reject);
}

QString TQKfoEditor::BytesToEditText(const QByteArray& Bytes)
{
    // Latin-1 maps each byte to the character of the same number, so no byte is lost or rejected
    // on the way in.
    QString T = QString::fromLatin1(Bytes);
    T.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return T;
}

QByteArray TQKfoEditor::EditTextToBytes(const QString& Text)
{
    QString T = Text;
    // Existing CR LF pairs are reduced first; otherwise the next step would turn them into CR CR
    // LF.
    T.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    T.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    // Characters beyond Latin-1 have no byte: they become "?".
    return T.toLatin1();
}

void TQKfoEditor::SetText(const QByteArray& Text)
{
    FOriginal = Text;
    FMemo->setPlainText(BytesToEditText(Text));
    // What the memo makes of the text (a lone CR becomes a line break).
    FOriginalText = FMemo->toPlainText();
    FMemo->moveCursor(QTextCursor::End);
}

QByteArray TQKfoEditor::Text() const
{
    const QString Now = FMemo->toPlainText();
    // Bytes "a", CR, "b" show as two lines and come back with the lone CR while unchanged. Once a
    // "c" is typed at the end, the result is "a", CR LF, "bc". An edit that is undone counts as
    // unchanged.
    return Now == FOriginalText ? FOriginal : EditTextToBytes(Now);
}

bool TQKfoEditor::EditText(QWidget* Owner, QByteArray& Text)
{
    TQKfoEditor Editor(Owner);
    Editor.SetText(Text);
    // In the middle of the screen, not over the main window's strip at the top.
    const QScreen* Screen = Owner && Owner->screen() ? Owner->screen() : QGuiApplication::primaryScreen();
    // At 666 x 363 the dialog's own centre is 332, 181; on a free area of 1920 x 1080 at 0, 0,
    // centre 959, 539, its corner goes to 627, 358.
    if (Screen)
        Editor.move(Screen->availableGeometry().center() - Editor.rect().center());
    Editor.FMemo->setFocus();
    if (Editor.exec() != QDialog::Accepted)
        return false;
    Text = Editor.Text();
    return true;
}

void TQKfoEditor::keyPressEvent(QKeyEvent* Event)
{
    if (Event->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    QDialog::keyPressEvent(Event);
}
