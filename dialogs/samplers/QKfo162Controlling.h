#pragma once
// Settings of the injection sampler: the flushing cycle (the mode byte),
// the anoxic environment, the sampling parameters and the hardware
// settings, some of them only in the hidden expert mode.

#include "base/QKfoControlling.h"
#include "samplers/QKSamplerForm.h"

#include <array>

class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;
class TQK162;
class TQKExpertKeySequence;
class TQKTovrEdit;

class TQKfo162Controlling : public TQKfoControlling, public TQKSamplerForm
{
    Q_OBJECT

  public:
    static constexpr int EditCount = 12;
    static constexpr int AnoxicSetting = 12;

    explicit TQKfo162Controlling(TQK162& AComp);

    void RefreshCals() override;
    void StatusChanged(quint8 Status) override;

    void buShowHideHWSettingsClick();
    void buSendItHWClick();
    void buSendItSPClick();
    void cbAnoxicEnvClick();
    void rbFlushingClick(int Mode);
    void cbEarlyFlushingCycleClick();
    void edCal9Change();

    TQK162* QK162 = nullptr;
    std::array<TQKTovrEdit*, EditCount> edCal{};
    QRadioButton* rbNoFlushingCycle = nullptr;
    QRadioButton* rbFlushingCyclewithSingleVolume = nullptr;
    QRadioButton* rbFlushingCyclewithDoubleVolume = nullptr;
    QCheckBox* cbEarlyFlushingCycle = nullptr;
    QCheckBox* cbAnoxicEnv = nullptr;
    QWidget* Panel1 = nullptr;
    QWidget* Panel9 = nullptr;
    QWidget* paHardware = nullptr;
    QPushButton* buShowHideHWSettings = nullptr;
    QPushButton* buSendItHW = nullptr;
    QPushButton* buSendItSP = nullptr;
    QLabel* Label36 = nullptr;
    TQKExpertKeySequence* ExpertKeys = nullptr;

    int FlushMode = 0;
    quint8 ModeByte = 0;
    bool ControlsEnabled = false;
    quint8 LastStatus = 0;
    bool AnoxicFlag = false;

  protected:
    void EnableCommandControls(bool Enable) override;

  private:
    void SetControls(bool Enable);
    // The mode's controls from ModeByte, their handlers held back.
    void ShowMode();
    void ShowFlushingPanels();
    void SendChangedSettings(std::initializer_list<int> Indices);
    bool ChangeKK(int Index, TQKTovrEdit& Edit);
    void ChangeStatus();
    void AddSettingRow(class QGridLayout& Grid, int Index, QWidget* Parent);
};
