#include "QKMigration.h"

#include "QKFolderMerge.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

const QStringList MigratedFileNames = {QStringLiteral("140.rtm"),    QStringLiteral("Comments.txt"),
                                       QStringLiteral("CS.rtm"),     QStringLiteral("D.rtm"),
                                       QStringLiteral("Header.txt"), QStringLiteral("Velmora3.INI")};

namespace {

const QStringList DataSubfolders = {QStringLiteral("Logfiles"), QStringLiteral("Simulations")};

QString CheckBase(const QString& What, const QString& Path)
{
    if (Path.isEmpty())
        return What + QStringLiteral(" is not known (empty path)");
    if (!QDir::isAbsolutePath(Path))
        return What + QStringLiteral(" \"") + Path + QStringLiteral("\" is not an absolute path");
    return QString();
}

bool IsInside(const QString& Path, const QString& Folder)
{
    const QString P = CanonicalPath(Path), F = CanonicalPath(Folder);
    return P == F || P.startsWith(F + QLatin1Char('/'));
}

void MoveDataItems(const QString& Source, const QString& Dest, TQKFolderMerge& Merge)
{
    QList<TQKMoveItem> Items;
    for (const QStringList& Names : {DataSubfolders, MigratedFileNames})
        for (const QString& Name : Names)
            Items.append({Source + QLatin1Char('/') + Name, Dest + QLatin1Char('/') + Name});
    Merge.MoveAll(Items);
}

void RemoveOldDesktopEntry(const QString& Entry, TQKFileOps& Ops, TQKMigrationReport& Report)
{
    const TQKEntryKind Kind = Ops.Kind(Entry);
    if (Kind != TQKEntryKind::File && Kind != TQKEntryKind::Link)
        return;
    if (const int E = Ops.RemoveFile(Entry))
        Report.Failed(Entry, QStringLiteral("cannot remove the old desktop entry: ") + ErrorText(E));
    else
        Report.Note(QStringLiteral("removed ") + Entry + QStringLiteral(" (the old desktop entry)"));
}

} // namespace

QString CheckPlaces(const TQKMigrationPlaces& Places)
{
    QString Error = CheckBase(QStringLiteral("The data folder"), Places.DataFolder);
    for (const QString& Old : Places.OldFolders)
        if (Error.isEmpty())
            Error = CheckBase(QStringLiteral("The old folder"), Old);
    for (const QString& Own : Places.ProgramFolders)
        if (Error.isEmpty())
            Error = CheckBase(QStringLiteral("The program folder"), Own);
    if (Error.isEmpty() && !Places.OldDesktopEntry.isEmpty())
        Error = CheckBase(QStringLiteral("The old desktop entry"), Places.OldDesktopEntry);
    for (const QString& Own : Places.ProgramFolders)
        if (Error.isEmpty() && IsInside(Places.DataFolder, Own))
            Error = QStringLiteral("The data folder ") + Places.DataFolder +
                    QStringLiteral(" lies in the program's own folder ") + Own +
                    QStringLiteral(", where nothing is moved");
    return Error;
}

QString CheckNamedFolder(const QString& Folder)
{
    // A link to a folder names that folder.
    const QFileInfo Info(Folder);
    if (!Info.exists())
        return QStringLiteral("The old folder \"") + Folder + QStringLiteral("\" does not exist");
    if (!Info.isDir())
        return QStringLiteral("The old folder \"") + Folder + QStringLiteral("\" is not a folder");
    return QString();
}

void MigrateDataFolders(const TQKMigrationPlaces& Places, TQKFileOps& Ops, TQKMigrationReport& Report)
{
    const QString Data = QDir::cleanPath(Places.DataFolder);
    Report.Note(QStringLiteral("Data folder: ") + Data);
    if (const int E = Ops.MakeFolder(Data)) {
        Report.Failed(Data, QStringLiteral("cannot create the data folder: ") + ErrorText(E));
        return;
    }
    if (!Places.OldDesktopEntry.isEmpty())
        RemoveOldDesktopEntry(Places.OldDesktopEntry, Ops, Report);

    TQKFolderMerge Merge(Ops, Report);
    for (const QString& OldFolder : Places.OldFolders) {
        QString Old = QDir::cleanPath(OldFolder);
        // A link to a folder names that folder; its entries are still moved
        // as entries, never followed. The link keeps its folder.
        const bool Named = Ops.Kind(Old) == TQKEntryKind::Link;
        if (Named)
            Old = CanonicalPath(Old);
        if (Ops.Kind(Old) != TQKEntryKind::Folder)
            continue;
        if (CanonicalPath(Old) == CanonicalPath(Data)) {
            Report.Note(QStringLiteral("skipped ") + Old + QStringLiteral(" (it is the data folder)"));
            continue;
        }
        MoveDataItems(Old, Data, Merge);
        // An emptied old data folder goes; the program's own folders stay.
        const bool Own =
            std::any_of(Places.ProgramFolders.begin(), Places.ProgramFolders.end(),
                        [&](const QString& F) { return CanonicalPath(F) == CanonicalPath(Old); });
        if (!Own && !Named)
            Ops.RemoveFolder(Old);
    }
}
