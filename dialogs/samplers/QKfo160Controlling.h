#pragma once
// Time programming of the injection sampler: the flushing start (only with
// an early flushing cycle) and the injection time of day.

#include "core/QKFunctions.h"
#include "samplers/QKfoTovrProgram.h"

class TQK160;
class TQKTimeEdit;

class TQKfo160Controlling : public TQKfoTovrProgram
{
    Q_OBJECT

  public:
    static const QString Title;

    explicit TQKfo160Controlling(TQK160& AComp);

    void buSendItClick();
    bool ChangeStartTime1();
    bool ChangeStartTime2();
    void MotorPositionChanged() override;

    TQK160* QK160 = nullptr;
    QWidget* paStartDepth = nullptr;
    QWidget* paInjDepth = nullptr;
    TQKTimeEdit* edStartTime1 = nullptr;
    TQKTimeEdit* edStartTime2 = nullptr;

  protected:
    TMissionSchedule Schedule() const override;
    bool FlushingStartShown(quint8 Mode) const override;
    void ShowFlushingStart(bool Shown) override;

  private:
    bool ChangeStartTime(int Index, TQKTimeEdit& Edit, TDateTime& Stored);
    QWidget* TimePanel(const QString& Name, const QString& Caption, TQKTimeEdit*& Edit);
};
