/*
 * Finds the data folder from a text line and the environment. ReadDataTxtLine fetches the line and
 * DataFolderFromLine resolves it, handing the per-user line on to PerUserDataFolder. An empty path
 * means that no folder could be determined.
 */
#include "core/QKDataTxt.h"

#include <QDir>
#include <QFile>

namespace {

const QString DataTxtName = QStringLiteral("Data.txt");
const QString HomePrefix = QStringLiteral("~/");

// An environment folder counts only when absolute, as the XDG rules say.
QString AbsoluteEnvFolder(const char* Name)
{
    const QString Value = QFile::decodeName(qgetenv(Name));
    return QDir::isAbsolutePath(Value) ? QDir::cleanPath(Value) : QString();
}

QString StripTrailingSlashes(QString Line)
{
    // The size check keeps a lone "/" as the root folder.
    while (Line.size() > 1 && Line.endsWith(QLatin1Char('/')))
        Line.chop(1);
    return Line;
}

} // namespace

std::optional<QString> ReadDataTxtLine(const QString& ExeFolder)
{
    QFile F(QDir(ExeFolder).filePath(DataTxtName));
    if (!F.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray Line = F.readLine();
    if (Line.endsWith('\n'))
        Line.chop(1);
    if (Line.endsWith('\r'))
        Line.chop(1);
    // An empty first line gives an empty string, distinct from the nullopt of an unreadable file.
    return QString::fromUtf8(Line);
}

QString PerUserDataFolder()
{
    const QString DataHome = AbsoluteEnvFolder("XDG_DATA_HOME");
    if (!DataHome.isEmpty())
        return DataHome + QStringLiteral("/Velmora3");
    const QString Home = AbsoluteEnvFolder("HOME");
    if (Home.isEmpty())
        return QString();
    return QDir::cleanPath(Home + QStringLiteral("/.local/share/Velmora3"));
}

bool IsPerUserDataFolder(const QString& Folder)
{
    const QString Own = PerUserDataFolder();
    // Without the empty checks, an empty Folder would match when no per-user folder exists.
    return !Folder.isEmpty() && !Own.isEmpty() && QDir::cleanPath(Folder) == Own;
}

QString DataFolderFromLine(const QString& Line)
{
    // Tested before the "~/" prefix, which this line also has; otherwise XDG_DATA_HOME would be
    // ignored.
    if (StripTrailingSlashes(Line) == QLatin1String(PerUserDataFolderLine))
        return PerUserDataFolder();
    if (!Line.startsWith(HomePrefix))
        return Line;
    const QString Home = AbsoluteEnvFolder("HOME");
    if (Home.isEmpty())
        return QString();
    // Drops only the tilde: "~/data" with home "/h" becomes "/h/data".
    return QDir::cleanPath(Home + Line.mid(1));
}
