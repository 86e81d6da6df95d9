#pragma once
// An hour count "hhhh:nn" up to 8759:59, held as a date-time span in days.
// Minutes above 59 are not a number of minutes: the text turns red, the value
// stays, and the edit cannot be left until the text is corrected.

#include "edits/QKClockText.h"
#include "edits/QKMaskEdit.h"

#include <QColor>

class TQKHourMinuteEdit : public TQKMaskEdit
{
    Q_OBJECT

  public:
    explicit TQKHourMinuteEdit(QWidget* Parent = nullptr);

    // Below 0 gives 0, 365 days and more 8759:59.
    void SetAsDateTime(TDateTime V) override;
    bool InputValid() const override;

    // The hours and minutes of the current text (0 for a field that is not a number).
    void GetHoursMinutes(quint8& Minutes, quint16& Hours) const;
    // Shows the hours and minutes without changing AsDateTime.
    void SetHoursMinutes(quint8 Minutes, quint16 Hours);

    QColor FontColor() const;

  protected:
    void TextChanged() override;

  private:
    void SetFontColor(const QColor& Color);

    QColor FNormalColor;
};
