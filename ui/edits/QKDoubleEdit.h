#pragma once
// The number edit of the dialogs: shows a number in a display format, takes
// "," as ".", shows a changed number in red until it is accepted, and brings
// the last accepted number back on Esc.

#include <QColor>
#include <QLineEdit>
#include <QString>

class TQKDoubleEdit : public QLineEdit
{
    Q_OBJECT

  public:
    explicit TQKDoubleEdit(QWidget* Parent = nullptr);

    // FormatFloatDot pattern of the shown number; writing it redisplays the number.
    QString Format() const { return FFormat; }
    void SetFormat(const QString& AFormat);

    // Reading takes a changed text that is a number as the new value; a text
    // that is not a number leaves the last accepted value (and stays red).
    double AsDouble();
    // Takes the number and shows it in the normal colour.
    void SetAsDouble(double V);
    // Takes the number and shows it in red until it is edited or set again.
    void SetAsDoubleRed(double V);

    // The last accepted number, without reading the text.
    double Value() const { return FValue; }
    // The font colour the edit had when it was created.
    QColor NormalColor() const { return FNormalColor; }
    QColor FontColor() const;
    // True when the text (changed or not) reads as a number.
    bool TextIsNumber() const;

  Q_SIGNALS:
    // Every change of the text, also by the program.
    void OnChange();
    // The focus went to another control.
    void OnExit();

  protected:
    void keyPressEvent(QKeyEvent* Event) override;
    void keyReleaseEvent(QKeyEvent* Event) override;
    void focusOutEvent(QFocusEvent* Event) override;

    // The value an accepted number becomes (the bounded edit clamps here).
    virtual double Bounded(double V) const { return V; }
    // What the edit does when the focus went to another control.
    virtual void Exited();
    // Enter moves on to the next control (not in this edit).
    virtual bool EnterMovesOn() const { return false; }
    void ShowNumber(double V);

    double FValue = 0;

  private:
    void TextChanged();
    void TextEdited();
    void SetFontColor(const QColor& Color);
    void RestoreLastValue();

    QString FFormat;
    QColor FNormalColor;
};
