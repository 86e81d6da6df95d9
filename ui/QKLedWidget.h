#pragma once
// One LED on a panel of the main window (TX, RX, status, GPS, pressure out).

#include "QKDeviceUi.h"
#include "QKLED.h"

#include <QWidget>

class TQKLedWidget : public QWidget, public TQKLedIndicator
{
    Q_OBJECT

  public:
    TQKLedWidget(TColor OnColor, TColor OffColor, QWidget* Parent = nullptr);

    void Flash() override { FLed.Flash(); }
    void SetState(bool On) override { FLed.SetState(On); }
    bool Lit() const { return FLed.Lit; }
    void SetOnColor(TColor Color);

  protected:
    void paintEvent(QPaintEvent* Event) override;

  private:
    TQKLED FLed;
};
