#pragma once
// Where the program finds its data folder: the first line of "Data.txt"
// beside the executable.

#include <QString>

struct TQKDataFolderResult
{
    bool Ok = false;
    QString DataFolder;
    QString Message; // shown to the operator before the program ends
};

// ExeFolder: the folder of the executable.
TQKDataFolderResult ReadDataFolder(const QString& ExeFolder);
