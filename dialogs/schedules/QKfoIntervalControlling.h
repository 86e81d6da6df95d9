#pragma once
// The dialog of the interval programming types 149, 150, 167, 184: the start
// interval and one duration per row, capped as they are typed.

#include "schedules/QKIntervalRules.h"
#include "schedules/QKScheduleForm.h"
#include "schedules/QKScheduleText.h"

#include <vector>

class QLabel;
class QToolButton;
class TQKHourMinuteEdit;

class TQKfoIntervalControlling : public TQKScheduleForm
{
    Q_OBJECT

  public:
    explicit TQKfoIntervalControlling(TQKDevComp& Comp);

    TQKScheduleRules& Rules() override { return FRules; }
    TQKIntervalRules& Schedule() { return FRules; }

    void MotorPositionChanged() override { BuEnabled(true); }
    void SetBuEnabled(bool E);
    void SetActiveDoneWaiting();
    void ShowDatesFromIDX(int Index);
    void buSendItClick();
    void EditHourMinuteChange(int I);
    void SpeedButtonClick(int I);

    // Entry I's edit: the start interval for 0.
    TQKHourMinuteEdit* EditOf(int I) const { return Edits.at(I); }
    std::vector<TQKHourMinuteEdit*> Edits;
    std::vector<QToolButton*> Arrows;
    std::vector<QLabel*> States;

  protected:
    void Start() override;
    void EnableCommandControls(bool Enable) override;

  private:
    TQKIntervalRules FRules;
    int ShownPosition = -1;
    bool Ready = false;
    bool FEnabled = false;
};
