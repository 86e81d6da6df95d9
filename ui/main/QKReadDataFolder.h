#pragma once
// Where the program finds its data folder: the first line of "Data.txt"
// beside the executable. A new user's own folder is made on first start.

#include <QString>

struct TQKDataFolderResult
{
    bool Ok = false;
    QString DataFolder;
    QString Message; // shown to the operator before the program ends
};

// ExeFolder: the folder of the executable. ShippedData: what a new per-user
// data folder starts with (may be empty or missing).
TQKDataFolderResult ReadDataFolder(const QString& ExeFolder, const QString& ShippedData = QString());

// Empty while files can be made in Folder; else what the operator is told:
// what is not kept across starts.
QString DataFolderWriteWarning(const QString& Folder);
