#pragma once
// The small LED of the device's LED panel (TX, RX, status): flashes briefly
// for each frame or shows a steady state.

#include "comp/QKRowPaint.h"

#include <QTimer>
#include <functional>

class QPainter;

class TQKLED
{
  public:
    static constexpr int Size = 10;
    static constexpr int FlashMs = 100;

    TQKLED();

    void Flash();
    void FlashTimer();
    void SetState(bool On);
    void Paint(QPainter& P) const;

    TColor OnColor = clRed;
    TColor OffColor = clMaroon;
    bool Lit = false;
    QTimer Timer;
    // Set by the panel that shows the LED: paint it again.
    std::function<void()> OnRepaint;

  private:
    void Repaint();
};
