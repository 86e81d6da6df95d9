#pragma once
// Where the components and diagram windows go on the first start, when no
// settings file holds their places.

#include <QRect>

struct TQKDefaultFormLayout
{
    QRect ComponentsWindow; // client area
    QRect DiagramWindow;
};

// MainTop, MainHeight, MainClientHeight: the main window's top, frame height
// and client height; WorkArea: the screen's work area.
TQKDefaultFormLayout DefaultFormLayout(int MainTop, int MainHeight, int MainClientHeight,
                                       const QRect& WorkArea);
