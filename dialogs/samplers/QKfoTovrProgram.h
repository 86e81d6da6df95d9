#pragma once
// The injection sampler's programme dialogs (depth 159, time 160, motion
// 161): the sampler's flushing mode and errors from its settings
// component, the programme's state from the device's status flags, and the
// on/off and send buttons those allow.

#include "samplers/QKMissionForm.h"
#include "samplers/QKSamplerForm.h"

class QLabel;
class QWidget;
class TQK162;
class TQKTovrProgram;

class TQKfoTovrProgram : public TQKMissionForm, public TQKSamplerForm
{
    Q_OBJECT

  public:
    TQKfoTovrProgram(TQKTovrProgram& AComp, const QString& HelpTitle);

    // --- TQKSamplerForm ---
    void StatusChanged(quint8 Status) override;
    void SwitchActiveInactive(bool Inactive) override;

    void buProgOnOffClick();
    void ShowSamplerMode();
    void ShowSamplerErrors(bool MotorVariant = false);

    TQKTovrProgram* Program = nullptr;
    // Null when the instrument has none.
    TQK162* Settings = nullptr;
    bool ControlsEnabled = false, OnOffAllowed = false, SendAllowed = false;
    quint8 LastStatus = 0;
    QWidget* pa162 = nullptr;
    QLabel* laRaw3 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* laInjRatio = nullptr;
    QLabel* laInitPressure = nullptr;

  protected:
    void EnableCommandControls(bool Enable) override;
    // The sampler's panel and the buttons below the programme's own edits.
    void AddSamplerControls();
    // The first state: mode, errors, the flags as they are now.
    void ShowInitialState();
    // The sampler panel shows the early flushing line (and 160 its
    // flushing start) for this mode.
    virtual bool FlushingStartShown(quint8 Mode) const;
    virtual void ShowFlushingStart(bool Shown) {}
    std::vector<QWidget*> Edits;
};
