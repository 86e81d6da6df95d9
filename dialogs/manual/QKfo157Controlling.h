#pragma once
// The two motors of the injection sampler, moved by hand. The motor buttons
// exist only in the hidden expert mode, and only while no motor runs.

#include "base/QKfoControlling.h"
#include "samplers/QKSamplerForm.h"

#include <array>

class QPushButton;
class TQK157;
class TQKExpertKeySequence;

class TQKfo157Controlling : public TQKfoControlling, public TQKSamplerForm
{
    Q_OBJECT

  public:
    // The motor flags of the status byte.
    static constexpr quint8 MotorFlags = 0x1B;
    // The letters of the expert sequence, pressed with Ctrl.
    static constexpr int ExpertKey1 = Qt::Key_E;
    static constexpr int ExpertKey2 = Qt::Key_X;

    explicit TQKfo157Controlling(TQK157& AComp);

    void StatusChanged(quint8 Status) override;
    void SetMotorButtons(bool Enable);

    TQK157* QK157 = nullptr;
    QPushButton* buKHalfStep = nullptr;
    QPushButton* buKPStep = nullptr;
    QPushButton* buKNStep = nullptr;
    QPushButton* buKResetCounter = nullptr;
    QPushButton* buPHalfStep = nullptr;
    QPushButton* buPResetCounter = nullptr;
    TQKExpertKeySequence* ExpertKeys = nullptr;
    bool MotorsEnabled = false;
    quint8 LastStatus = 0;

  protected:
    void EnableCommandControls(bool Enable) override;

  private:
    QPushButton* MotorButton(const QString& Name, const QString& Caption, void (TQK157::*Operation)());
    std::array<QPushButton*, 6> Buttons() const;
    bool NoMotorRuns() const { return (LastStatus & MotorFlags) == 0; }
};
