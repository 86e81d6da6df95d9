#include "main/QKReadDataFolder.h"

#include "core/QKDataTxt.h"
#include "main/QKNewDataFolder.h"

#include <QFileInfo>

namespace {

const QString ClosingLine = QStringLiteral("Application will be closed");
const QString LineBreak = QStringLiteral("\r\n");

QString FolderMessage(const QString& Folder, const QString& What)
{
    return QStringLiteral("\"") + Folder + QStringLiteral("\"") + LineBreak + What + LineBreak + ClosingLine;
}

} // namespace

TQKDataFolderResult ReadDataFolder(const QString& ExeFolder, const QString& ShippedData)
{
    TQKDataFolderResult R;
    const std::optional<QString> Line = ReadDataTxtLine(ExeFolder);
    if (!Line) {
        R.Message = QStringLiteral("File \"Data.txt\" was not found") + LineBreak + ClosingLine;
        return R;
    }
    const QString Folder = DataFolderFromLine(*Line);
    R.DataFolder = Folder.isEmpty() ? *Line : Folder;
    // Only the user's own folder is made here; any other must be there already.
    if (IsPerUserDataFolder(Folder) && IsNewDataFolder(Folder)) {
        const QString Error = CreateNewDataFolder(Folder, ShippedData);
        if (!Error.isEmpty()) {
            R.Message = FolderMessage(Folder, QStringLiteral("could not be created: ") + Error);
            return R;
        }
    } else if (IsPerUserDataFolder(Folder)) {
        // A folder filled before the first start (the migration moves old
        // data in) still gets the templates and demos it lacks; a file that
        // cannot be copied does not keep the program from starting.
        AddMissingShippedFiles(Folder, ShippedData);
    }
    // An empty line names no folder (it would otherwise be the working folder).
    if (Folder.isEmpty() || !QFileInfo(Folder).isDir()) {
        R.Message = FolderMessage(R.DataFolder, QStringLiteral("does not exist"));
        return R;
    }
    R.Ok = true;
    return R;
}
