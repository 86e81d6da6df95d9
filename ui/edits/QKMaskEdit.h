#pragma once
// Base of the masked time edits: a fixed input mask, a date-time value, Enter
// as Tab, and a refusal ("Invalid Data !!!") when the edit is left with an
// input the value cannot take; the focus then stays in the edit.

#include "core/QKFunctions.h"

#include <QLineEdit>

class TQKMaskEdit : public QLineEdit
{
    Q_OBJECT

  public:
    explicit TQKMaskEdit(const QString& Mask, int InitialWidth, QWidget* Parent = nullptr);

    TDateTime AsDateTime() const { return FValue; }
    virtual void SetAsDateTime(TDateTime V) = 0;
    // False while the edit sets its own text.
    bool Handling() const { return FHandling; }
    // True when leaving the edit would be taken.
    virtual bool InputValid() const { return hasAcceptableInput(); }

  Q_SIGNALS:
    void OnChange();
    void OnExit();

  protected:
    void keyPressEvent(QKeyEvent* Event) override;
    void focusOutEvent(QFocusEvent* Event) override;
    void changeEvent(QEvent* Event) override;
    // Sets the text with Handling off, keeping the caret and selection.
    void SetOwnText(const QString& Text);
    // The reaction to an input that cannot be taken: beep, message, focus back.
    void ValidationFailed();
    virtual void TextChanged() = 0;

    TDateTime FValue = 0;

  private:
    void FitWholeText();

    bool FHandling = true;
    bool FFailing = false;
    int FInitialWidth = 0;
};
