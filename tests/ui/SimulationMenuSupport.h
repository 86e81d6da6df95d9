#pragma once
// The demo a test runs, found in the Simulations menu as the operator picks it.

#include "main/unMain.h"

#include <QAction>
#include <QMenu>
#include <QString>

// The last entry whose caption starts with Caption, or null.
inline QAction* SimulationAction(const TfoMain& Main, const QString& Caption)
{
    QAction* Found = nullptr;
    for (QAction* A : Main.mmSimulations->actions())
        if (A->text().startsWith(Caption))
            Found = A;
    return Found;
}
