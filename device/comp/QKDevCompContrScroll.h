#pragma once
// A name button that can show a status text and a running bar while an
// action of the component is under way.

#include "comp/QKDevCompControlling.h"

#include <QTimer>

class TQKDevCompContrScroll : public TQKDevCompControlling
{
  public:
    static constexpr int TickMs = 25;
    static constexpr int StepPixels = 2;
    static constexpr int BarWidth = 20;

    TQKDevCompContrScroll(TQKDeviceContext& Device, const TQKCompDefaults& Defaults);

    void SetScrolling(bool Active);
    void SetScrollText(const QString& Text);
    void TimerTick();
    void DrawNameButton(QPainter& P, const QRect& Rect) override;
    // Moves the bar back inside R when it left it, then draws it.
    void DrawScrollBar(QPainter* P, const QRect& R);

    QString ScrollText;
    bool LayoutDirty = false;
    bool Scrolling = false;
    bool ScrollForward = true;
    int ScrollPos = 0;
    QTimer ScrollTimer;
    QRect BarRect;
};
