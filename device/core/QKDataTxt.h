#pragma once
// "Data.txt" beside the executable names the data folder in its first line.
// Qt Core only: UpdateVelmora3 finds the same folder through it.

#include <QString>
#include <optional>

// What an installation writes: the user's own folder in the XDG data home.
inline constexpr char PerUserDataFolderLine[] = "~/.local/share/Velmora3";

// The first line of ExeFolder/Data.txt without its line end; nothing when the
// file cannot be read.
std::optional<QString> ReadDataTxtLine(const QString& ExeFolder);

// The folder a line names. "~/" stands for the home folder; the per-user line
// follows XDG_DATA_HOME where that is set. Empty when the line names nothing
// (an empty line, or "~/" without a home folder).
QString DataFolderFromLine(const QString& Line);

// $XDG_DATA_HOME/Velmora3, else ~/.local/share/Velmora3; empty without an
// absolute home folder.
QString PerUserDataFolder();
bool IsPerUserDataFolder(const QString& Folder);
