/*
 * Each change of the lit state made here asks the owner to paint again through OnRepaint; Flash
 * lights the LED and the timer's first tick puts it out.
 */
#include "comp/QKLED.h"

#include <QPainter>

TQKLED::TQKLED()
{
    Timer.setInterval(FlashMs);
    Timer.setSingleShot(false);
    QObject::connect(&Timer, &QTimer::timeout, [this] { FlashTimer(); });
}

void TQKLED::Repaint()
{
    if (OnRepaint)
        OnRepaint();
}

void TQKLED::Flash()
{
    Lit = true;
    Repaint();
    // Starting a running timer begins the interval anew, so frames closer than 100 ms keep the LED
    // lit.
    Timer.start();
}

void TQKLED::FlashTimer()
{
    Lit = false;
    Timer.stop();
    Repaint();
}

void TQKLED::SetState(bool On)
{
    // Every data frame sets the status LED; most leave it as it was.
    if (On == Lit)
        return;
    Lit = On;
    Repaint();
}

void TQKLED::Paint(QPainter& P) const
{
    const QColor C = ColorFromTColor(Lit ? OnColor : OffColor);
    P.save();
    P.setBrush(C);
    P.setPen(C);
    P.drawEllipse(QRect(0, 0, Size - 1, Size - 1));
    P.restore();
}
