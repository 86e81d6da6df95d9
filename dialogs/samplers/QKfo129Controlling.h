#pragma once
// Depth programming of the water sampler: the start and end depth of the
// continuous filling, the v_max they need, the program's state and the
// errors of the last mission.

#include "samplers/QKDepthProgramForm.h"
#include "samplers/QKfoWaterMission.h"

class QLabel;
class TQKDoubleEdit;

class TQKfo129Controlling : public TQKfoWaterMission, public TQKDepthProgramForm
{
    Q_OBJECT

  public:
    static const QString Title;

    explicit TQKfo129Controlling(TQK129& AComp);

    // --- TQKDepthProgramForm ---
    void ShowErrors() override;
    void ChangeUnit(bool Metres) override;

    void buSendItClick();
    bool ChangePStart();
    bool ChangePEnd();
    void CalcVMax();
    void edCal0Exit();
    void edCal1Exit();

    TQK129* QK129 = nullptr;
    bool MetresFlag = false;
    double MaxDepth = 0;
    TQKDoubleEdit* edCal0 = nullptr;
    TQKDoubleEdit* edCal1 = nullptr;
    QLabel* laPhysUnit1 = nullptr;
    QLabel* laPhysUnit2 = nullptr;

  protected:
    void Start() override;
    TMissionSchedule Schedule() const override;

  private:
    bool ChangePressure(int Index, TQKDoubleEdit& Edit, float& Stored);
    // Depth in dbar shown in the unit of the edits.
    double Shown(float Dbar) const;
    void Switch_m_dbar();
    void ClampEdits();
};
