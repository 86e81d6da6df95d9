#include "controls/QKPanelLed.h"

#include <QPainter>

TQKPanelLed::TQKPanelLed(TColor OnColor, TColor OffColor, QWidget* Parent) : QWidget(Parent)
{
    FLed.OnColor = OnColor;
    FLed.OffColor = OffColor;
    FLed.OnRepaint = [this] { update(); };
    setFixedSize(TQKLED::Size, TQKLED::Size);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void TQKPanelLed::SetOnColor(TColor Color)
{
    FLed.OnColor = Color;
    update();
}

void TQKPanelLed::paintEvent(QPaintEvent* Event)
{
    Q_UNUSED(Event);
    QPainter P(this);
    P.setRenderHint(QPainter::Antialiasing);
    FLed.Paint(P);
}
