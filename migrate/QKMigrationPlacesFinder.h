#pragma once
// The places of a migration on this machine, found from the program's own
// folder, "Data.txt" beside it and the user's folders.

#include "QKMigration.h"

// ExeFolder: this program's folder (beside Velmora3). ShippedData: the
// installed read-only data; older installations kept their data folder
// "data" in it. CopiedFolder: a folder named on the command line (may be empty).
TQKMigrationPlaces FindMigrationPlaces(const QString& ExeFolder, const QString& ShippedData,
                                       const QString& CopiedFolder);
