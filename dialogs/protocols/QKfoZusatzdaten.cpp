#include "protocols/QKfoZusatzdaten.h"

#include "comp/QKDeviceContext.h"
#include "interfaces/QKProtocolHostIntf.h"
#include "programs/QKSamplerSupport.h"
#include "protocols/QKProtocolRows.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QValidator>
#include <algorithm>

namespace {

// What of T its stored form keeps.
QString Stored(const QString& T)
{
    return QString::fromLatin1(EncodeProtocolText(T));
}

// The characters of Text without a single-byte form in the file.
int Unstorable(const QString& Text)
{
    return int(std::count_if(Text.begin(), Text.end(), [](QChar C) { return !QKProtocolText::Storable(C); }));
}

// A character the protocol file cannot store is refused as it is typed; a
// name of an older file that has some can still be shortened.
class TStorableTextValidator : public QValidator
{
  public:
    explicit TStorableTextValidator(QLineEdit* Edit) : QValidator(Edit)
    {
        // The text as accepted last (typed or set), which the edit itself
        // already replaced when it asks about a change.
        connect(Edit, &QLineEdit::textChanged, this, [this](const QString& T) { FAccepted = Unstorable(T); });
    }
    State validate(QString& Input, int&) const override
    {
        return Unstorable(Input) > FAccepted ? Invalid : Acceptable;
    }

  private:
    int FAccepted = 0;
};

} // namespace

TQKfoZusatzdaten::TQKfoZusatzdaten(QWidget* Owner, TQKProtocolText& Texts, TQKDeviceContext& Device,
                                   float Volume)
    : QDialog(Owner), Volume(Volume), FTexts(Texts), FDevice(Device)
{
    setObjectName(QStringLiteral("foZusatzdaten"));
    setWindowTitle(QStringLiteral("Addon Data"));
    auto* Grid = new QGridLayout(this);
    Label5 = new QLabel(QStringLiteral("Name:"), this);
    Label5->setObjectName(QStringLiteral("Label5"));
    edName = new QLineEdit(this);
    edName->setObjectName(QStringLiteral("edName"));
    edName->setMaxLength(QKProtocolText::MaxBytes);
    edName->setValidator(new TStorableTextValidator(edName));
    Label1 = new QLabel(QStringLiteral("Text:"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo1->setTabChangesFocus(true);
    Memo1->setMinimumWidth(
        QFontMetrics(Memo1->font()).horizontalAdvance(QString(QKProtocolText::MaxBytes + 2, 'n')));
    Memo1->setFixedHeight(QFontMetrics(Memo1->font()).lineSpacing() * (MaxLines + 1) + 12);
    Memo1->installEventFilter(this);
    Grid->addWidget(Label5, 0, 0);
    Grid->addWidget(edName, 0, 1);
    Grid->addWidget(Label1, 1, 0, Qt::AlignTop);
    Grid->addWidget(Memo1, 1, 1);
    auto* Buttons = new QHBoxLayout;
    Button1 = new QPushButton(QStringLiteral("&Print"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button2 = new QPushButton(QStringLiteral("&Cancel"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button3 = new QPushButton(QStringLiteral("&OK"), this);
    Button3->setObjectName(QStringLiteral("Button3"));
    Buttons->addStretch(1);
    Buttons->addWidget(Button1);
    Buttons->addWidget(Button2);
    Buttons->addWidget(Button3);
    Grid->addLayout(Buttons, 2, 0, 1, 2);
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
    connect(Button3, &QPushButton::clicked, this, [this] { Button3Click(); });
    connect(Memo1, &QPlainTextEdit::textChanged, this, [this] { Memo1Change(); });
    // Enter belongs to the memo, not to a default button.
    for (QPushButton* B : {Button1, Button2, Button3})
        B->setAutoDefault(false);
    Memo1->setFocus();
}

void TQKfoZusatzdaten::DoAfterCreate()
{
    const bool German = GermanCaptions();
    Label5->setText(German ? QStringLiteral("Probennahme durch:")
                           : QStringLiteral("Operation carried out by:"));
    Label1->setText(German ? QStringLiteral("Einsatz:") : QStringLiteral("Operation:"));
    edName->setText(FTexts.Person);
    QStringList Lines;
    for (int N = 1; N <= MaxLines; ++N)
        if (!QKProtocolText::Line(FTexts, N).isEmpty())
            Lines << QKProtocolText::Line(FTexts, N);
    FAcceptedMemo = Lines.join('\n');
    Memo1->setPlainText(FAcceptedMemo);
}

void TQKfoZusatzdaten::Prefill(const QString& Person, const QString& Text)
{
    edName->setText(Person);
    FAcceptedMemo = QString(Text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    Memo1->setPlainText(FAcceptedMemo);
    Memo1->selectAll();
}

QString TQKfoZusatzdaten::PersonText() const
{
    return edName->text();
}

QString TQKfoZusatzdaten::MemoText() const
{
    return Memo1->toPlainText().split('\n').join(QStringLiteral("\r\n"));
}

void TQKfoZusatzdaten::EditToR()
{
    FTexts.Person = Stored(edName->text());
    const QStringList Lines = Memo1->toPlainText().split('\n');
    for (int N = 1; N <= MaxLines; ++N)
        QKProtocolText::Line(FTexts, N) = N <= Lines.size() ? Stored(Lines[N - 1]) : QString();
}

void TQKfoZusatzdaten::Button1Click()
{
    EditToR();
    Print();
    accept();
}

void TQKfoZusatzdaten::Button3Click()
{
    EditToR();
    accept();
}

void TQKfoZusatzdaten::Print()
{
    if (TQKProtocolHostIntf* H = Host())
        H->PrintProtocol(TemplateName(), [this](TdmPrint& M) { SetUpPrint(M); });
}

TQKProtocolHostIntf* TQKfoZusatzdaten::Host() const
{
    return dynamic_cast<TQKProtocolHostIntf*>(&FDevice);
}

double TQKfoZusatzdaten::MaxOperationalDepth() const
{
    return PressureFullScaleOf(FDevice.PressureComponent());
}

bool TQKfoZusatzdaten::RefusesKey(const QString& Typed, bool NewLine) const
{
    const QTextCursor C = Memo1->textCursor();
    if (NewLine)
        return Memo1->document()->blockCount() >= MaxLines && !C.hasSelection();
    // The caret's line as it would be after the key.
    const QTextBlock B = C.block();
    const int From = qMin(C.selectionStart(), C.selectionEnd()) - B.position();
    const int To = qMax(C.selectionStart(), C.selectionEnd()) - B.position();
    if (From < 0 || To > B.length())
        return false;
    const QString After = B.text().left(From) + Typed + B.text().mid(To);
    return After.size() > QKProtocolText::MaxBytes || !QKProtocolText::Storable(Typed);
}

bool TQKfoZusatzdaten::eventFilter(QObject* Watched, QEvent* Event)
{
    if (Watched == Memo1 && Event->type() == QEvent::KeyPress) {
        const auto* K = static_cast<QKeyEvent*>(Event);
        const bool NewLine = K->key() == Qt::Key_Return || K->key() == Qt::Key_Enter;
        const QString T = K->text();
        const bool Printable = !T.isEmpty() && T.at(0) > QChar(13) && T.at(0).isPrint();
        if ((NewLine || Printable) && RefusesKey(NewLine ? QString() : T, NewLine))
            return true;
    }
    return QDialog::eventFilter(Watched, Event);
}

void TQKfoZusatzdaten::Memo1Change()
{
    // A paste with a character the file cannot store is refused whole (a
    // text of an older file that has some can still be shortened).
    if (Unstorable(Memo1->toPlainText()) > Unstorable(FAcceptedMemo)) {
        const QSignalBlocker Block(Memo1);
        Memo1->setPlainText(FAcceptedMemo);
        Memo1->moveCursor(QTextCursor::End);
        return;
    }
    QTextDocument* D = Memo1->document();
    if (D->blockCount() <= MaxLines) {
        FAcceptedMemo = Memo1->toPlainText();
        return;
    }
    // A paste of more lines: what lies beyond the fifth is dropped.
    QTextCursor C(D->findBlockByNumber(MaxLines - 1));
    C.movePosition(QTextCursor::EndOfBlock);
    C.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    C.removeSelectedText();
    FAcceptedMemo = Memo1->toPlainText();
}
