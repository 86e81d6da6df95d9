/*
 * Puts the two windows side by side below the tool bars, down to the bottom of the work area.
 */
#include "interfaces/QKDefaultFormLayout.h"

namespace {

// Below the main window's tool bars.
constexpr int BelowToolBars = 53;
constexpr int ComponentsClientWidth = 242;

} // namespace

TQKDefaultFormLayout DefaultFormLayout(int MainTop, int MainHeight, int MainClientHeight,
                                       const QRect& WorkArea, int ToolFrameWidth)
{
    const int Top = MainTop + (MainHeight - MainClientHeight) + BelowToolBars;
    // QRect's bottom and right are the last pixels inside, hence the + 1 here; the width below
    // needs none, as both its edges are inclusive.
    const int Height = WorkArea.bottom() + 1 - Top;
    TQKDefaultFormLayout L;
    L.ComponentsWindow = QRect(0, Top, ComponentsClientWidth + ToolFrameWidth, Height);
    L.DiagramWindow =
        QRect(L.ComponentsWindow.right() + 1, Top, WorkArea.right() - L.ComponentsWindow.right(), Height);
    return L;
}
