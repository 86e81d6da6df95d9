#pragma once
// The log-file editor for comment texts. Comment texts are 8-bit bytes: they
// are edited as Latin-1, lines end in CR LF, and a text the operator did not
// change is handed back byte for byte.

#include <QByteArray>
#include <QDialog>

class QPlainTextEdit;

class TQKfoEditor : public QDialog
{
    Q_OBJECT

  public:
    explicit TQKfoEditor(QWidget* Owner = nullptr);

    void SetText(const QByteArray& Text);
    // The edited bytes; the original bytes while the text was not changed.
    QByteArray Text() const;
    QPlainTextEdit* Memo() const { return FMemo; }

    // Shows Text modally; true on "Save", Text then holds the edited bytes.
    static bool EditText(QWidget* Owner, QByteArray& Text);

    // Display form and bytes of a comment text.
    static QString BytesToEditText(const QByteArray& Bytes);
    static QByteArray EditTextToBytes(const QString& Text);

  protected:
    void keyPressEvent(QKeyEvent* Event) override;

  private:
    QPlainTextEdit* FMemo = nullptr;
    QByteArray FOriginal;
    QString FOriginalText;
};
