#pragma once
// Moves the data of older installations into the data folder Velmora3 uses.

#include "QKFileOps.h"
#include "QKMigrationReport.h"

#include <QStringList>

struct TQKMigrationPlaces
{
    QString DataFolder;
    // Where older installations kept their data, in order: the first that
    // has a file gives it.
    QStringList OldFolders;
    // The installation's own folders: nothing moves into them and they are
    // never removed (data lying in them still moves out).
    QStringList ProgramFolders;
    // The desktop entry an older installation left; removed when it is there.
    QString OldDesktopEntry;
};

// The data items of a folder besides its "Logfiles" and "Simulations".
extern const QStringList MigratedFileNames;

// Why the places cannot be used (an empty or relative path, a data folder in
// the program's own folders); empty when they can.
QString CheckPlaces(const TQKMigrationPlaces& Places);

// Why the folder the user named cannot be moved from (it does not exist or is
// not a folder); empty when it can. The old places searched by the program
// itself may be missing: they are skipped.
QString CheckNamedFolder(const QString& Folder);

// Runs the whole migration; every step is reported. Call CheckPlaces first.
void MigrateDataFolders(const TQKMigrationPlaces& Places, TQKFileOps& Ops, TQKMigrationReport& Report);
