#pragma once
// Manual flushing cycle 158 of the injection sampler: opening and closing
// the ball valve and the flushing cycle, shown as a running bar with a
// status text in the row until the status flags say the action ended.

#include "comp/QKDevCompContrScroll.h"
#include "computed/QKLinkSet.h"

class TQK157;
class TQK162;

class TQK158 : public TQKDevCompContrScroll, public TQKLinkSet
{
  public:
    explicit TQK158(TQKDeviceContext& Device);

    void HandleStatus(const QByteArray& Data) override;
    void RefreshControllingForm() override;
    void StatusFlagsChanged(quint8 OldFlags) override;

    void OpenBallValve();
    void CloseBallValve();
    void StartFlushing();
    void StopValveAction();

    TQK157* MotorsComp() const;
    TQK162* SamplerSettingsComp() const;

  private:
    bool CanDrive() const;
    void StartValveAction(quint8 Flag, const QString& Text, quint8 Code);
    // Sent only while enabled; the result is not evaluated.
    void SendValveCommand(quint8 Code);
};
