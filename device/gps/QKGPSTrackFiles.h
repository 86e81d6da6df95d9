#pragma once
// The GPS track files (".qkg": 18-byte records, no header): the continuous
// files "UTC_yyyymmdd_hhnnss.qkg" of the logging folder, and the one file per
// session beside its log, cut out of them.

#include "gps/QKGPSDataList.h"

#include <QString>
#include <QStringList>
#include <vector>

struct TQKTrackFileName
{
    QString Path;
    TDateTime Start = 0;
};

// The start time carried by a continuous track file's name; false when the
// name carries no valid time.
bool TrackFileStart(const QString& FileName, TDateTime& Start);
// The continuous track files of Folder with a valid time in their names, in
// name order (which is time order).
std::vector<TQKTrackFileName> ListTrackFiles(const QString& Folder);
// Every whole record of a track file (a cut last record is left out).
std::vector<TGPSFix> ReadTrackFile(const QString& Path);
// Writes the fixes (the empty ones left out) through a temporary file.
bool WriteTrackFile(const QString& Path, const TQKGPSDataList& List);

// Fills List with one entry per second from BeginUTC to EndUTC out of the
// continuous track files of Folder, then writes the non-empty entries to
// FileName. Returns false when FileName could not be written.
bool ExtractTrack(TQKGPSDataList& List, const QString& Folder, const QString& FileName, TDateTime BeginUTC,
                  TDateTime EndUTC);
// Reads a session's track file into List (entry 0 is the empty fix of sample
// 0); false when the file is missing (List unchanged) or holds no fix in the
// session's time.
bool LoadTrack(TQKGPSDataList& List, const QString& FileName, TDateTime BeginUTC, TDateTime EndUTC);
