#include "QKMigrationPlacesFinder.h"

#include "core/QKDataTxt.h"

#include <QDir>
#include <QStandardPaths>

TQKMigrationPlaces FindMigrationPlaces(const QString& ExeFolder, const QString& ShippedData,
                                       const QString& CopiedFolder)
{
    TQKMigrationPlaces P;
    const std::optional<QString> Line = ReadDataTxtLine(ExeFolder);
    P.DataFolder = Line ? DataFolderFromLine(*Line) : PerUserDataFolder();
    P.ProgramFolders = {QDir::cleanPath(ExeFolder), QDir::cleanPath(ShippedData)};
    P.OldFolders = {QDir::cleanPath(ShippedData + QStringLiteral("/data")), QDir::cleanPath(ExeFolder)};
    if (!CopiedFolder.isNull())
        P.OldFolders << CopiedFolder;
    const QString Desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    if (!Desktop.isEmpty())
        P.OldDesktopEntry = Desktop + QStringLiteral("/Velmora3.desktop");
    return P;
}
