#include "main/QKReadDataFolder.h"

#include "core/QKDataTxt.h"
#include "main/QKNewDataFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>

namespace {

const QString ClosingLine = QStringLiteral("Application will be closed");
const QString LineBreak = QStringLiteral("\r\n");
const QString DataTxtName = QStringLiteral("Data.txt");

QString Quoted(const QString& Text)
{
    return QStringLiteral("\"") + Text + QStringLiteral("\"");
}

QString FolderMessage(const QString& Folder, const QString& What)
{
    return Quoted(Folder) + LineBreak + What + LineBreak + ClosingLine;
}

// Why "~/" names no folder: the home folder the environment gives is unusable.
QString HomeFault()
{
    if (!qEnvironmentVariableIsSet("HOME"))
        return QStringLiteral("names a folder in the home folder, but HOME is not set");
    const QString Home = qEnvironmentVariable("HOME");
    if (Home.isEmpty())
        return QStringLiteral("names a folder in the home folder, but HOME is empty");
    return QStringLiteral("names a folder in the home folder, but HOME (") + Quoted(Home) +
           QStringLiteral(") is not an absolute path");
}

// The folder the line names, when it is no usable folder: why not.
QString FolderFault(const QString& Line, const QString& Folder, const QString& DataTxt)
{
    if (Line.trimmed().isEmpty())
        return FolderMessage(DataTxt, QStringLiteral("names no data folder: its first line is empty"));
    if (Folder.isEmpty())
        return FolderMessage(Line, HomeFault());
    const QFileInfo Info(Folder);
    if (Info.isDir())
        return QString();
    if (Info.exists())
        return FolderMessage(Folder, QStringLiteral("is a file, not a folder"));
    return FolderMessage(Folder, QStringLiteral("does not exist"));
}

} // namespace

TQKDataFolderResult ReadDataFolder(const QString& ExeFolder, const QString& ShippedData)
{
    TQKDataFolderResult R;
    const QString DataTxt = QDir(ExeFolder).filePath(DataTxtName);
    const std::optional<QString> Line = ReadDataTxtLine(ExeFolder);
    if (!Line) {
        R.Message = QFileInfo::exists(DataTxt)
                        ? QStringLiteral("File ") + Quoted(DataTxt) + QStringLiteral(" cannot be read") +
                              LineBreak + ClosingLine
                        : QStringLiteral("File \"Data.txt\" was not found") + LineBreak +
                              QStringLiteral("in ") + Quoted(QDir::cleanPath(ExeFolder)) + LineBreak +
                              ClosingLine;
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
    R.Message = FolderFault(*Line, Folder, DataTxt);
    R.Ok = R.Message.isEmpty();
    return R;
}

QString DataFolderWriteWarning(const QString& Folder)
{
    QTemporaryFile Probe(QDir(Folder).filePath(QStringLiteral("write-test-XXXXXX")));
    if (Probe.open())
        return QString();
    return Quoted(Folder) + LineBreak + QStringLiteral("cannot be written: ") + Probe.errorString() +
           LineBreak +
           QStringLiteral("The settings, the comment templates and the window places are not kept.");
}
