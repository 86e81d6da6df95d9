#pragma once
// Where the components and diagram windows go on the first start, when no
// settings file holds their places.

#include <QRect>

struct TQKDefaultFormLayout
{
    // Their frames.
    QRect ComponentsWindow;
    QRect DiagramWindow;
};

// MainTop, MainHeight, MainClientHeight: the main window's top, frame height
// and client height; WorkArea: the screen's work area; ToolFrameWidth: how
// much wider a tool window's frame is than its client area.
TQKDefaultFormLayout DefaultFormLayout(int MainTop, int MainHeight, int MainClientHeight,
                                       const QRect& WorkArea, int ToolFrameWidth = 0);
