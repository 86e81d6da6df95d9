#pragma once
// The first start of a new user: the per-user data folder is made and filled
// with a copy of the shipped data (demo simulations, templates).

#include <QString>

// True when Folder does not exist or is an empty folder (not a link).
bool IsNewDataFolder(const QString& Folder);

// Creates Folder with a copy of ShippedData (which may be missing: the folder
// then starts empty). The copy is made beside Folder and renamed into place,
// so Folder is either complete or absent, and no existing file is replaced.
// Returns an empty string, or what went wrong.
QString CreateNewDataFolder(const QString& Folder, const QString& ShippedData);

// Copies every shipped file that the existing Folder lacks (a folder that was
// filled before the first start, by the migration or by the user), never
// replacing what is there. Returns an empty string, or what went wrong.
QString AddMissingShippedFiles(const QString& Folder, const QString& ShippedData);
