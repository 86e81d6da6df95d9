#pragma once
// The Addon Data form of one protocol record: the name of who carried out
// the mission and up to five lines of text, edited in the record's row and
// printed with the record. The three protocol kinds differ only in their
// captions and their report.

#include <QDialog>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class TQKDeviceContext;
class TQKProtocolHostIntf;
class TdmPrint;
struct TQKProtocolText;

class TQKfoZusatzdaten : public QDialog
{
    Q_OBJECT

  public:
    static constexpr int MaxLines = 5;

    TQKfoZusatzdaten(QWidget* Owner, TQKProtocolText& Texts, TQKDeviceContext& Device, float Volume);

    // Captions in the record's language; the name and the lines that are not empty.
    void DoAfterCreate();
    // The Addon Data last entered, for a record that has none.
    void Prefill(const QString& Person, const QString& Text);
    // The edits into the row, each text cut to what its stored form holds.
    void EditToR();
    void Button1Click(); // "&Print"
    void Button3Click(); // "&OK"

    // The name and the memo's lines joined by CR LF, as the dialog keeps them.
    QString PersonText() const;
    QString MemoText() const;

    QLabel* Label5 = nullptr;
    QLineEdit* edName = nullptr;
    QLabel* Label1 = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;
    QPushButton* Button3 = nullptr;

  protected:
    virtual bool GermanCaptions() const = 0;
    // The record's report template and what the print module needs of the record.
    virtual QString TemplateName() const = 0;
    virtual void SetUpPrint(TdmPrint& M) const = 0;
    // The report with the row as edited; nothing without the template.
    void Print();

    TQKProtocolHostIntf* Host() const;
    // The full scale of the device's pressure channel, 0 without one.
    double MaxOperationalDepth() const;
    float Volume = 0;

    bool eventFilter(QObject* Watched, QEvent* Event) override;

  private:
    // Keys that would give a sixth line or a line beyond its stored length are dropped.
    bool RefusesKey(const QString& Typed, bool NewLine) const;
    void Memo1Change();

    // The memo's last text that the file can store.
    QString FAcceptedMemo;
    TQKProtocolText& FTexts;
    TQKDeviceContext& FDevice;
};
