#pragma once
// Sampler settings 162 of the injection sampler: the thirteen sampler
// settings (kept in Coefficients 0 .. 12) and the sampler mode byte. A
// channel class used as a plain name box: no data in the frame, no values,
// the row is only the name button.

#include "comp/QKDevCompMonitoring.h"
#include "computed/QKLinkSet.h"

class TQK148;

class TQK162 : public TQKDevCompMonitoring, public TQKLinkSet
{
  public:
    static constexpr int SettingCount = 13;

    explicit TQK162(TQKDeviceContext& Device);

    bool QueryConfiguration() override;
    // The settings' records as the instrument answers their queries.
    void RebuildCalibrationRecords() override;
    void SetCompWidth(int NewWidth) override;
    void Paint(QPainter& P) override;
    void DrawName(QPainter& P, const QRect& Rect) override;
    void StatusFlagsChanged(quint8 OldFlags) override;

    // A program started or stopped: the selector allows other programs or not.
    void SetProgramSelection(bool Allowed);
    // The pressure channel's full scale, 0 without one.
    double GetPressureFullScale() const;

    TQK148* ProgramSelector() const;

    quint8 SamplerMode = 0;

  private:
    // Settings 0 .. 12 through SendAndRecord, stopping at the first failure.
    bool QuerySettings();
    bool QuerySetting(int Index);
};
