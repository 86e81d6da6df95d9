#pragma once
// An LED of the LED panel as a small widget: the device's LED painted at its place.

#include "comp/QKLED.h"
#include "interfaces/QKDeviceUi.h"

#include <QWidget>

class TQKLEDWidget : public QWidget, public TQKLedIndicator
{
    Q_OBJECT
  public:
    explicit TQKLEDWidget(QWidget* Parent = nullptr);

    void Flash() override { FLED.Flash(); }
    void SetState(bool On) override { FLED.SetState(On); }
    TQKLED& LED() { return FLED; }

  protected:
    void paintEvent(QPaintEvent* E) override;

  private:
    TQKLED FLED;
};
