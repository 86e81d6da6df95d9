#include "main/QKToolIcons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {

constexpr int S = ToolIconSize;

void DrawPage(QPainter& P)
{
    P.setPen(QPen(Qt::black, 1));
    P.setBrush(Qt::white);
    P.drawRect(3, 1, 11, 15);
}

void DrawFolder(QPainter& P)
{
    P.setPen(QPen(QColor(120, 90, 0), 1));
    P.setBrush(QColor(240, 200, 80));
    P.drawRect(1, 5, 15, 10);
    P.drawRect(1, 3, 6, 2);
}

void DrawIcon(QPainter& P, TQKToolIcon Kind)
{
    switch (Kind) {
    case TQKToolIcon::Connect:
        P.setPen(QPen(QColor(0, 110, 0), 2));
        P.drawLine(2, 9, 7, 9);
        P.drawLine(11, 9, 16, 9);
        P.setBrush(QColor(0, 170, 0));
        P.drawRect(7, 5, 4, 8);
        break;
    case TQKToolIcon::Stop:
        P.setPen(Qt::NoPen);
        P.setBrush(QColor(200, 0, 0));
        P.drawRect(4, 4, 10, 10);
        break;
    case TQKToolIcon::OpenFile:
        DrawPage(P);
        P.setPen(QPen(QColor(0, 0, 160), 1));
        for (int Y = 4; Y <= 13; Y += 3)
            P.drawLine(5, Y, 12, Y);
        break;
    case TQKToolIcon::CloseFile:
        DrawPage(P);
        P.setPen(QPen(QColor(200, 0, 0), 2));
        P.drawLine(6, 5, 11, 12);
        P.drawLine(11, 5, 6, 12);
        break;
    case TQKToolIcon::Folder:
        DrawFolder(P);
        break;
    case TQKToolIcon::Controlling:
        P.setPen(QPen(Qt::black, 1));
        P.setBrush(QColor(200, 200, 200));
        P.drawRect(2, 2, 13, 13);
        P.setBrush(QColor(0, 120, 200));
        P.drawRect(5, 5, 7, 3);
        P.drawRect(5, 10, 7, 3);
        break;
    case TQKToolIcon::TimeGraph: {
        P.setPen(QPen(Qt::black, 1));
        P.drawLine(2, 15, 16, 15);
        P.drawLine(2, 2, 2, 15);
        QPainterPath Line;
        Line.moveTo(3, 12);
        Line.lineTo(6, 7);
        Line.lineTo(9, 10);
        Line.lineTo(12, 4);
        Line.lineTo(16, 8);
        P.setPen(QPen(QColor(200, 0, 0), 2));
        P.drawPath(Line);
        break;
    }
    case TQKToolIcon::PressureGraph: {
        P.setPen(QPen(Qt::black, 1));
        P.drawLine(2, 2, 16, 2);
        P.drawLine(2, 2, 2, 16);
        QPainterPath Line;
        Line.moveTo(5, 3);
        Line.lineTo(9, 7);
        Line.lineTo(7, 11);
        Line.lineTo(12, 16);
        P.setPen(QPen(QColor(0, 0, 200), 2));
        P.drawPath(Line);
        break;
    }
    case TQKToolIcon::Table:
        P.setPen(QPen(Qt::black, 1));
        P.setBrush(Qt::white);
        P.drawRect(1, 2, 15, 13);
        for (int Y = 6; Y < 15; Y += 4)
            P.drawLine(1, Y, 16, Y);
        P.drawLine(6, 2, 6, 15);
        P.drawLine(11, 2, 11, 15);
        break;
    case TQKToolIcon::ZoomAll:
        P.setPen(QPen(Qt::black, 2));
        P.setBrush(Qt::NoBrush);
        P.drawEllipse(2, 2, 9, 9);
        P.drawLine(10, 10, 15, 15);
        P.setPen(QPen(Qt::black, 1));
        P.drawLine(4, 6, 9, 6);
        break;
    case TQKToolIcon::Simulation:
        P.setPen(QPen(QColor(0, 90, 160), 1));
        P.setBrush(QColor(120, 190, 240));
        P.drawEllipse(2, 2, 13, 13);
        P.setPen(QPen(Qt::white, 2));
        P.drawLine(6, 6, 11, 9);
        P.drawLine(11, 9, 6, 12);
        break;
    case TQKToolIcon::None:
        break;
    }
}

QPixmap IconPixmap(TQKToolIcon Kind)
{
    QPixmap Pix(S, S);
    Pix.fill(Qt::transparent);
    QPainter P(&Pix);
    P.setRenderHint(QPainter::Antialiasing);
    DrawIcon(P, Kind);
    return Pix;
}

} // namespace

QIcon ToolIcon(TQKToolIcon Kind)
{
    // Only the normal picture: the style derives the grey, faded disabled
    // one from it, as it does for every other disabled control.
    QIcon I;
    I.addPixmap(IconPixmap(Kind), QIcon::Normal);
    return I;
}
