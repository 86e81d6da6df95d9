#pragma once
// The small pictures of the main window's tool bar and menus, drawn here so
// the program needs no image files.

#include <QIcon>

enum class TQKToolIcon {
    None,
    Connect,
    Stop,
    OpenFile,
    CloseFile,
    Folder,
    Controlling,
    TimeGraph,
    PressureGraph,
    Table,
    ZoomAll,
    Simulation,
};

constexpr int ToolIconSize = 18;

QIcon ToolIcon(TQKToolIcon Kind);
