#pragma once
// An LED on a panel of the main window (TX, RX and status, GPS, pressure out).

#include "comp/QKLED.h"
#include "interfaces/QKDeviceUi.h"

#include <QWidget>

class TQKPanelLed : public QWidget, public TQKLedIndicator
{
    Q_OBJECT

  public:
    TQKPanelLed(TColor OnColor, TColor OffColor, QWidget* Parent = nullptr);

    void Flash() override { FLed.Flash(); }
    void SetState(bool On) override { FLed.SetState(On); }
    bool Lit() const { return FLed.Lit; }
    void SetOnColor(TColor Color);

  protected:
    void paintEvent(QPaintEvent* Event) override;

  private:
    TQKLED FLed;
};
