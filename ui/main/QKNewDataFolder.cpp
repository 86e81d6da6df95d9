#include "main/QKNewDataFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

constexpr QFileDevice::Permissions FolderPermissions =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup |
    QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther;
// The shipped files are read-only; the user's copies are the user's to change.
constexpr QFileDevice::Permissions FilePermissions =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;

// What From holds and To lacks, copied into To; whatever To has stays.
QString CopyMissing(const QString& From, const QString& To)
{
    const QFileInfoList Entries =
        QDir(From).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    QString Error;
    for (const QFileInfo& E : Entries) {
        // Only plain folders and files belong to the shipped data.
        if (E.isSymLink())
            continue;
        const QFileInfo Target(QDir(To).filePath(E.fileName()));
        const bool Present = Target.exists() || Target.isSymLink();
        QString Failed;
        if (E.isDir()) {
            if (!Present && QDir().mkdir(Target.filePath()))
                QFile::setPermissions(Target.filePath(), FolderPermissions);
            if (Target.isDir() && !Target.isSymLink())
                Failed = CopyMissing(E.filePath(), Target.filePath());
            else if (!Present)
                Failed = QStringLiteral("cannot create ") + Target.filePath();
        } else if (E.isFile() && !Present) {
            QFile Source(E.filePath());
            if (Source.copy(Target.filePath()))
                QFile::setPermissions(Target.filePath(), FilePermissions);
            else
                Failed = QStringLiteral("cannot copy ") + E.filePath() + QStringLiteral(": ") +
                         Source.errorString();
        }
        // One file that cannot be copied does not keep the others back.
        if (Error.isEmpty())
            Error = Failed;
    }
    return Error;
}

} // namespace

QString AddMissingShippedFiles(const QString& Folder, const QString& ShippedData)
{
    const QFileInfo Target(Folder);
    if (!QFileInfo(ShippedData).isDir() || !Target.isDir() || Target.isSymLink())
        return QString();
    return CopyMissing(ShippedData, Target.filePath());
}

bool IsNewDataFolder(const QString& Folder)
{
    const QFileInfo Info(Folder);
    if (!Info.exists() && !Info.isSymLink())
        return true;
    // A link the user made stays as it is, even to an empty folder.
    return Info.isDir() && !Info.isSymLink() &&
           QDir(Folder).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

QString CreateNewDataFolder(const QString& Folder, const QString& ShippedData)
{
    const QFileInfo Target(QDir::cleanPath(Folder));
    const QString Parent = Target.absolutePath();
    if (!QDir().mkpath(Parent))
        return QStringLiteral("cannot create ") + Parent;
    QTemporaryDir Staging(QDir(Parent).filePath(Target.fileName() + QStringLiteral(".new-XXXXXX")));
    if (!Staging.isValid())
        return QStringLiteral("cannot create a folder in ") + Parent + QStringLiteral(": ") +
               Staging.errorString();
    QFile::setPermissions(Staging.path(), FolderPermissions);
    if (QFileInfo(ShippedData).isDir()) {
        const QString Error = CopyMissing(ShippedData, Staging.path());
        if (!Error.isEmpty())
            return Error;
    }
    // An empty folder may stand in the way; rmdir leaves a filled one alone.
    if (Target.isDir())
        QDir().rmdir(Target.filePath());
    // The rename never replaces what exists by now.
    if (!QDir().rename(Staging.path(), Target.filePath()))
        return QStringLiteral("cannot create ") + Target.filePath();
    return QString();
}
