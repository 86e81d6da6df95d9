#pragma once
// Folders and file names of the session's files in the data folder:
// Logfiles/<DeviceName>_<Ident>/Online|Offline/<DeviceName>_<Ident>_<start>.qkl
// and Simulations/SIM_<ShortName> <Ident>.qks. Folders end with "/".

#include "core/QKFunctions.h"

#include <QString>

namespace QKLogNames {
inline constexpr const char* LogExt = ".qkl";
inline constexpr const char* CommentsExt = ".qkc";
inline constexpr const char* CommentsTempExt = ".qkt";
inline constexpr const char* GPSTrackExt = ".qkg";
inline constexpr const char* SimExt = ".qks";
inline constexpr const char* SimPrefix = "SIM_";
inline constexpr const char* StartTimeFormat = "yyyy-mm-dd_hh-nn-ss";

// "<DataFolder>/Logfiles/<DeviceName>_<Ident>/"
QString InstrumentFolder(const QString& DataFolder, const QString& DeviceName, quint16 IdentNo);
QString OnlineFolder(const QString& DataFolder, const QString& DeviceName, quint16 IdentNo);
QString OfflineFolder(const QString& DataFolder, const QString& DeviceName, quint16 IdentNo);
// "<DeviceName>_<Ident>_yyyy-mm-dd_hh-nn-ss", without suffix or extension.
QString LogBaseName(const QString& DeviceName, quint16 IdentNo, TDateTime Start);
// Base when Folder + Base + ".qkl" does not exist, else Base + "_n" with the first free n >= 1.
QString FirstFreeLogName(const QString& Folder, const QString& Base);
// Base + "_n" with the first n >= 1 whose ".qkl" does not exist.
QString FirstFreeSuffixedName(const QString& Folder, const QString& Base);
// "<DataFolder>/Simulations/"
QString SimFolder(const QString& DataFolder);
// "<DataFolder>/Simulations/SIM_<ShortName> <Ident>.qks"
QString SimFileName(const QString& DataFolder, const QString& ShortName, quint16 IdentNo);
// The instrument's entry in the simulations list: "<ShortName> <Ident>".
QString SimEntry(const QString& ShortName, quint16 IdentNo);
// Controlling-mode instruments (types 11, 12, 15) write no online log.
bool WritesOnlineLog(int DeviceType);
// Creates Folder with its parents when missing; false when it does not exist afterwards.
bool EnsureFolder(const QString& Folder);

// A path split into its folder (ending with "/"), its name without the
// extension and its extension (from the last "." of the name on, any length;
// empty when the name has none).
struct TSplitName
{
    QString Folder;
    QString Name;
    QString Ext;
};
TSplitName SplitFileName(const QString& Path);
// ".qkl" in any case.
bool IsLogExt(const QString& Ext);
} // namespace QKLogNames
