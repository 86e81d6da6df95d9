#pragma once
// The dialog of the pressure programming types 125-127, 166 and, with the
// secondary unlocking mechanism, 163, 165, 169: the unlock pressure, one
// release pressure per row, named schedules to load and save.

#include "programs/QKProgramStateForm.h"
#include "schedules/QKPressureRules.h"
#include "schedules/QKScheduleForm.h"
#include "schedules/QKScheduleText.h"

#include <vector>

class QLabel;
class TQKDoubleEdit;
class TfoSchedules;

class TQKfoPressureControlling : public TQKScheduleForm, public TQKProgramStateForm
{
    Q_OBJECT

  public:
    explicit TQKfoPressureControlling(TQKDevComp& Comp);

    TQKScheduleRules& Rules() override { return FRules; }
    TQKPressureRules& Schedule() { return FRules; }

    void MotorPositionChanged() override { BuEnabled(true); }
    // The component's program changed (166).
    void ChangeButtons() override;
    void SetBuEnabled(bool E);
    void SetActiveDoneWaiting();
    void buSendItClick();
    void buLoadScheduleClick();
    void buSaveScheduleClick();
    void buProgOnOffClick();
    void edPressureStepExit();
    // Shows the rules' values in the edits.
    void ShowValues(bool Red = false);

    // Each new schedule window passes here before it runs (tests script it).
    std::function<void(TfoSchedules& Window)> OnScheduleWindow;

    TQKDoubleEdit* edCal0 = nullptr;
    TQKDoubleEdit* edPressureStep = nullptr;
    std::vector<TQKDoubleEdit*> Edits;
    std::vector<QLabel*> States;
    QLabel* laActiveInactive = nullptr;
    QPushButton* buProgOnOff = nullptr;
    QPushButton* buLoadSchedule = nullptr;
    QPushButton* buSaveSchedule = nullptr;

  protected:
    void Start() override;
    void EnableCommandControls(bool Enable) override;
    void TakeEdits() override;

  private:
    TQKDoubleEdit* EditOf(int Parameter) const;
    void ShowActive(bool Active);
    bool RunSchedules(bool Save);
    QString ScheduleFile() const;

    TQKPressureRules FRules;
    int ShownPosition = -1;
    bool LastEnabled = false;
};
