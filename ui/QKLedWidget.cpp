/*
 * Shows a TQKLED as a fixed-size widget: the LED object holds colours and state, asks for repaints
 * through OnRepaint and draws itself in paintEvent.
 */
#include "QKLedWidget.h"

#include <QPainter>

TQKLedWidget::TQKLedWidget(TColor OnColor, TColor OffColor, QWidget* Parent) : QWidget(Parent)
{
    FLed.OnColor = OnColor;
    FLed.OffColor = OffColor;
    FLed.OnRepaint = [this] { update(); };
    setFixedSize(TQKLED::Size, TQKLED::Size);
    // Clicks go on to the widget beneath.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void TQKLedWidget::SetOnColor(TColor Color)
{
    FLed.OnColor = Color;
    update();
}

void TQKLedWidget::paintEvent(QPaintEvent* Event)
{
    Q_UNUSED(Event);
    QPainter P(this);
    P.setRenderHint(QPainter::Antialiasing);
    FLed.Paint(P);
}
