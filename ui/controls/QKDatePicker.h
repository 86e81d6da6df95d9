#pragma once
// The date and time entry of the schedule and clock dialogs: a date-time edit
// with a calendar drop-down and an allowed window of dates. A date inside the
// window shows normally and fires OnChange; a date outside turns the control
// red, fires nothing, and the control cannot be left until it is corrected.

#include "controls/QKCommonCalendar.h"

#include <QDateTimeEdit>
#include <QPointer>

class TQKMonthCalendar;

enum class TDateTimeKind { dtkDate, dtkTime };
enum class TDTDateFormat { dfShort, dfLong };
enum class TDTDateMode { dmComboBox, dmUpDown };
enum class TDTCalAlignment { dtaLeft, dtaRight };

class TQKDatePicker : public QDateTimeEdit, public TQKCommonCalendar
{
    Q_OBJECT

  public:
    explicit TQKDatePicker(QWidget* Parent = nullptr);
    ~TQKDatePicker() override;

    TDateTimeKind Kind() const { return FKind; }
    void SetKind(TDateTimeKind V);
    TDTDateFormat DateFormat() const { return FDateFormat; }
    void SetDateFormat(TDTDateFormat V);
    TDTDateMode DateMode() const { return FDateMode; }
    void SetDateMode(TDTDateMode V);
    TDTCalAlignment CalAlignment() const { return FCalAlignment; }
    void SetCalAlignment(TDTCalAlignment V) { FCalAlignment = V; }
    // Custom display format (d dd ddd dddd M MM MMM MMMM yy yyyy H HH h hh m mm s ss tt,
    // 'literal'); empty: the short or long date, or the time.
    QString Format() const { return FFormat; }
    void SetFormat(const QString& V);
    void SetChecked(bool V) override;
    // Takes the six colours and shows them in the drop-down calendar.
    void SetCalColors(const TMonthCalColors& Colors);
    bool DroppedDown() const { return FDroppedDown; }
    // The background the control shows now (red outside the allowed window).
    QColor CurrentColor() const;

    // A date-time value on the control's clock, free of daylight-saving gaps.
    static QDateTime ToControl(TDateTime V);
    static TDateTime FromControl(const QDateTime& V);

  Q_SIGNALS:
    void OnChange();
    void OnDropDown();
    void OnCloseUp();

  protected:
    bool SetControlDate(TDateTime V) override;
    bool SetControlRange(TDateTime Min, TDateTime Max) override;
    void ShowDateValid(bool Valid) override;
    void HandleEmptyDate() override;
    void ApplyCalendarStyle() override;

    void keyPressEvent(QKeyEvent* Event) override;
    void focusOutEvent(QFocusEvent* Event) override;
    bool eventFilter(QObject* Watched, QEvent* Event) override;

  private:
    void ApplyDisplayFormat();
    void ApplyDateMode();
    void WatchPopup();
    void ApplyCalColors();
    void ControlChanged(const QDateTime& V);
    void DroppedDownChanged(bool Down);

    TDateTimeKind FKind = TDateTimeKind::dtkDate;
    TDTDateFormat FDateFormat = TDTDateFormat::dfShort;
    TDTDateMode FDateMode = TDTDateMode::dmComboBox;
    TDTCalAlignment FCalAlignment = TDTCalAlignment::dtaLeft;
    QString FFormat;
    QColor FNormalColor;
    QObject* FPopup = nullptr;
    QPointer<TQKMonthCalendar> FCalendar;
    bool FSettingControl = false;
    bool FDroppedDown = false;
    bool FFailing = false;
    TDateTime FLastDate = 0;
};
