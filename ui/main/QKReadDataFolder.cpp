#include "main/QKReadDataFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

const QString DataFileName = QStringLiteral("Data.txt");
const QString ClosingLine = QStringLiteral("Application will be closed");
const QString LineBreak = QStringLiteral("\r\n");

QString FirstLine(const QByteArray& Contents)
{
    QByteArray Line = Contents;
    const int End = Line.indexOf('\n');
    if (End >= 0)
        Line.truncate(End);
    if (Line.endsWith('\r'))
        Line.chop(1);
    return QString::fromUtf8(Line);
}

} // namespace

TQKDataFolderResult ReadDataFolder(const QString& ExeFolder)
{
    TQKDataFolderResult R;
    QFile F(QDir(ExeFolder).filePath(DataFileName));
    if (!F.exists() || !F.open(QIODevice::ReadOnly)) {
        R.Message = QStringLiteral("File \"") + DataFileName + QStringLiteral("\" was not found") +
                    LineBreak + ClosingLine;
        return R;
    }
    R.DataFolder = FirstLine(F.readAll());
    // An empty line names no folder (it would otherwise be the working folder).
    if (R.DataFolder.isEmpty() || !QFileInfo(R.DataFolder).isDir()) {
        R.Message = QStringLiteral("\"") + R.DataFolder + QStringLiteral("\"") + LineBreak +
                    QStringLiteral("does not exist") + LineBreak + ClosingLine;
        return R;
    }
    R.Ok = true;
    return R;
}
