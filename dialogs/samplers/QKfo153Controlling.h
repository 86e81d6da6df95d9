#pragma once
// Time programming of the water sampler: the start time of day and the
// runtime of the filling, with the instrument's clock beside them.

#include "core/QKFunctions.h"
#include "samplers/QKfoWaterMission.h"

class TQK153;
class TQKDurationEdit;
class TQKTimeEdit;

class TQKfo153Controlling : public TQKfoWaterMission
{
    Q_OBJECT

  public:
    static const QString Title;

    explicit TQKfo153Controlling(TQK153& AComp);

    void buSendItClick();
    void MotorPositionChanged() override;

    TQK153* QK153 = nullptr;
    TQKTimeEdit* edStartTime = nullptr;
    TQKDurationEdit* edDauer = nullptr;
    // As the instrument answered them.
    TDateTime StartTime = 0, Runtime = 0;

  protected:
    void Start() override;
    TMissionSchedule Schedule() const override;
};
