#include "controls/QKLEDWidget.h"

#include <QPainter>

TQKLEDWidget::TQKLEDWidget(QWidget* Parent) : QWidget(Parent)
{
    setFixedSize(TQKLED::Size, TQKLED::Size);
    FLED.OnRepaint = [this] { update(); };
}

void TQKLEDWidget::paintEvent(QPaintEvent*)
{
    QPainter P(this);
    P.setRenderHint(QPainter::Antialiasing);
    FLED.Paint(P);
}
