#pragma once
// Clock time "hh:nn" (TQKTimeEdit) and duration "hh | nn" (TQKDurationEdit):
// the time part of AsDateTime is edited, the date part stays. Hours above 23
// and minutes above 59 are taken as 23 and 59 at once.

#include "edits/QKClockText.h"
#include "edits/QKMaskEdit.h"

class TQKClockEdit : public TQKMaskEdit
{
    Q_OBJECT

  public:
    TQKClockEdit(TQKClockStyle Style, QWidget* Parent);
    void SetAsDateTime(TDateTime V) override;

  protected:
    void TextChanged() override;

  private:
    TQKClockStyle FStyle;
};

class TQKTimeEdit : public TQKClockEdit
{
    Q_OBJECT

  public:
    explicit TQKTimeEdit(QWidget* Parent = nullptr) : TQKClockEdit(TQKClockStyle::Time, Parent) {}
};

class TQKDurationEdit : public TQKClockEdit
{
    Q_OBJECT

  public:
    explicit TQKDurationEdit(QWidget* Parent = nullptr) : TQKClockEdit(TQKClockStyle::Duration, Parent) {}
};
