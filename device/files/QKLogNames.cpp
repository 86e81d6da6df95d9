/*
 * Builds the paths and names of log and simulation files, and takes paths apart again. Parts are
 * joined as plain text, so a folder has to carry its closing slash before a name is added. Apart
 * from the free-name searches and EnsureFolder, the functions work on strings alone and do not
 * touch the disk.
 */
#include "files/QKLogNames.h"

#include <QDir>
#include <QFileInfo>

namespace QKLogNames {
namespace {
QString WithSlash(const QString& Folder)
{
    return Folder.endsWith('/') ? Folder : Folder + '/';
}
} // namespace

QString InstrumentFolder(const QString& DataFolder, const QString& DeviceName, quint16 IdentNo)
{
    return WithSlash(DataFolder) + "Logfiles/" + DeviceName + '_' + QString::number(IdentNo) + '/';
}

QString OnlineFolder(const QString& DataFolder, const QString& DeviceName, quint16 IdentNo)
{
    return InstrumentFolder(DataFolder, DeviceName, IdentNo) + "Online/";
}

QString OfflineFolder(const QString& DataFolder, const QString& DeviceName, quint16 IdentNo)
{
    return InstrumentFolder(DataFolder, DeviceName, IdentNo) + "Offline/";
}

QString LogBaseName(const QString& DeviceName, quint16 IdentNo, TDateTime Start)
{
    // The start counts in whole seconds, so two sessions of one instrument begun in the same
    // second get the same base; FirstFreeLogName tells them apart.
    return DeviceName + '_' + QString::number(IdentNo) + '_' + FormatDateTime(StartTimeFormat, Start);
}

QString FirstFreeSuffixedName(const QString& Folder, const QString& Base)
{
    for (int n = 1;; ++n) {
        const QString name = Base + '_' + QString::number(n);
        // Only the log file is tested: with X_1.qkl present and X_2.qkl absent, base X gives X_2.
        if (!QFileInfo::exists(Folder + name + LogExt))
            return name;
    }
}

QString FirstFreeLogName(const QString& Folder, const QString& Base)
{
    if (!QFileInfo::exists(Folder + Base + LogExt))
        return Base;
    return FirstFreeSuffixedName(Folder, Base);
}

QString SimFolder(const QString& DataFolder)
{
    return WithSlash(DataFolder) + "Simulations/";
}

QString SimFileName(const QString& DataFolder, const QString& ShortName, quint16 IdentNo)
{
    return SimFolder(DataFolder) + SimPrefix + SimEntry(ShortName, IdentNo) + SimExt;
}

QString SimEntry(const QString& ShortName, quint16 IdentNo)
{
    return ShortName + ' ' + QString::number(IdentNo);
}

bool WritesOnlineLog(int DeviceType)
{
    return DeviceType != 11 && DeviceType != 12 && DeviceType != 15;
}

bool EnsureFolder(const QString& Folder)
{
    if (QFileInfo(Folder).isDir())
        return true;
    // The second look at the disk makes the result depend on the folder being there, not on
    // mkpath's answer alone.
    return QDir().mkpath(Folder) && QFileInfo(Folder).isDir();
}

TSplitName SplitFileName(const QString& Path)
{
    TSplitName r;
    const int slash = Path.lastIndexOf('/');
    // Without a slash lastIndexOf gives -1, so the folder is empty and the whole path is the file
    // name.
    r.Folder = Path.left(slash + 1);
    const QString file = Path.mid(slash + 1);
    // Searched in the name only, so a dot in a folder does not count: "a.b/run" has no extension.
    const int dot = file.lastIndexOf('.');
    if (dot < 0) {
        r.Name = file;
    } else {
        r.Name = file.left(dot);
        r.Ext = file.mid(dot);
    }
    return r;
}

bool IsLogExt(const QString& Ext)
{
    return Ext.compare(LogExt, Qt::CaseInsensitive) == 0;
}
} // namespace QKLogNames
