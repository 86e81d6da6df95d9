#pragma once
// The water sampler's mission dialogs (depth 129, spot sample 152, time
// 153): the depth programme is the hub that owns the program's state, and
// each dialog switches it on and off and follows it.

#include "programs/QKProgramStateForm.h"
#include "samplers/QKMissionForm.h"

#include <vector>

class TQK129;

class TQKfoWaterMission : public TQKMissionForm, public TQKProgramStateForm
{
    Q_OBJECT

  public:
    TQKfoWaterMission(TQKDevComp& AComp, TQK129* Hub, const QString& HelpTitle);

    // The hub's state changed.
    void ChangeButtons() override;
    void SwitchActiveInactive();
    void buProgOnOffClick();

    // Null when the instrument has no depth programme.
    TQK129* Hub = nullptr;
    bool LastEnabled = false;

  protected:
    void EnableCommandControls(bool Enable) override;
    void JustBuEnabled(bool Enable);
    // Switched with the send button.
    std::vector<QWidget*> Edits;
};
