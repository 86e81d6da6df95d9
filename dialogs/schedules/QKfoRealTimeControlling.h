#pragma once
// The dialog of the real-time programming types 119-122: one row per event
// with its date, time, duration to the next event and state.

#include "schedules/QKRealTimeRules.h"
#include "schedules/QKScheduleForm.h"
#include "schedules/QKScheduleText.h"

#include <vector>

class QLabel;
class QToolButton;
class TQKDatePicker;
class TQKTimeEdit;
class TQKHourMinuteEdit;

class TQKfoRealTimeControlling : public TQKScheduleForm
{
    Q_OBJECT

  public:
    explicit TQKfoRealTimeControlling(TQKDevComp& Comp);

    TQKScheduleRules& Rules() override { return FRules; }
    TQKRealTimeRules& Schedule() { return FRules; }

    void MotorPositionChanged() override { BuEnabled(true); }
    void SetBuEnabled(bool E);
    void SetActiveDoneWaiting();
    void ShowDatesFromIDX(int Index);
    void buSendItClick();
    void DateTimePickerChange(int I);
    void EditTimeChange(int I);
    void EditHourMinuteChange(int I);
    void SpeedButtonClick(int I);

    std::vector<TQKDatePicker*> Dates;
    std::vector<TQKTimeEdit*> TimeEdits;
    std::vector<TQKHourMinuteEdit*> Durations;
    std::vector<QLabel*> States;
    std::vector<QToolButton*> Arrows;

  protected:
    void Start() override;
    void EnableCommandControls(bool Enable) override;

  private:
    void ChangeDateTimeColor(const QColor& Color);
    void ShowRow(int I);
    QString Caption(int I) const;

    TQKRealTimeRules FRules;
    int ShownPosition = -1;
    bool Ready = false;
    bool FEnabled = false;
};
