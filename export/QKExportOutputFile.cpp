#include "QKExportOutputFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr qint64 CopyBlock = 1 << 20;

// The work files of this process not yet moved into place.
std::mutex UnfinishedLock;
QStringList Unfinished;

void SetUnfinished(const QString& Work, bool Is)
{
    const std::lock_guard<std::mutex> Lock(UnfinishedLock);
    Unfinished.removeAll(Work);
    if (Is)
        Unfinished << Work;
}

QString SystemError()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

} // namespace

TQKExportOutputFile::TQKExportOutputFile(const QString& FileName, bool Replace)
    : FFileName(FileName), FReplace(Replace)
{
}

bool TQKExportOutputFile::ToStandardOutput() const
{
    return FFileName == QLatin1String("-");
}

bool TQKExportOutputFile::Prepare(QString& Error)
{
    const QFileInfo Info(FFileName);
    if (!ToStandardOutput() && Info.exists() && (!FReplace || Info.isDir())) {
        Error = Info.isDir() ? QStringLiteral("\"%1\" is a folder").arg(FFileName)
                             : QStringLiteral("\"%1\" exists; --force replaces it").arg(FFileName);
        return false;
    }
    // Beside the output, so that the rename stays on its file system.
    const QString Folder = ToStandardOutput() ? QDir::tempPath() : Info.absolutePath();
    const QString Name = ToStandardOutput() ? QStringLiteral("velmora3-export") : Info.fileName();
    FWork.setFileTemplate(QDir(Folder).filePath(QLatin1Char('.') + Name + QStringLiteral(".XXXXXX.part")));
    if (!FWork.open()) {
        Error = QStringLiteral("Cannot create a file in \"%1\": %2").arg(Folder, FWork.errorString());
        return false;
    }
    FWork.close();
    SetUnfinished(FWork.fileName(), true);
    return true;
}

TQKExportOutputFile::~TQKExportOutputFile()
{
    SetUnfinished(FWork.fileName(), false);
}

void TQKExportOutputFile::RemoveUnfinished()
{
    const std::lock_guard<std::mutex> Lock(UnfinishedLock);
    for (const QString& Work : Unfinished) {
        const QFileInfo Info(Work);
        // The NetCDF writer's own temporary file bears the work file's name.
        for (const QString& Name : Info.dir().entryList({"*" + Info.fileName() + "*"}, QDir::Files | QDir::Hidden))
            QFile::remove(Info.dir().filePath(Name));
    }
    Unfinished.clear();
}

bool TQKExportOutputFile::Commit(QString& Error)
{
    if (ToStandardOutput())
        return CopyToStandardOutput(Error);
    const QByteArray From = QFile::encodeName(FWork.fileName()), To = QFile::encodeName(FFileName);
    // A file that appeared meanwhile is not replaced unless asked.
    const int Flags = FReplace ? 0 : RENAME_NOREPLACE;
    if (::renameat2(AT_FDCWD, From.constData(), AT_FDCWD, To.constData(), unsigned(Flags)) != 0) {
        Error = errno == EEXIST ? QStringLiteral("\"%1\" exists; --force replaces it").arg(FFileName)
                                : QStringLiteral("Cannot write \"%1\": %2").arg(FFileName, SystemError());
        return false;
    }
    FWork.setAutoRemove(false);
    SetUnfinished(FWork.fileName(), false);
    // The new file is readable as a file saved by the program is.
    const mode_t Mask = ::umask(0);
    ::umask(Mask);
    ::chmod(To.constData(), 0666 & ~Mask);
    return true;
}

bool TQKExportOutputFile::CopyToStandardOutput(QString& Error)
{
    QFile In(FWork.fileName());
    if (!In.open(QIODevice::ReadOnly)) {
        Error = QStringLiteral("Cannot read the converted data: %1").arg(In.errorString());
        return false;
    }
    QFile Out;
    if (!Out.open(stdout, QIODevice::WriteOnly)) {
        Error = QStringLiteral("Cannot write to standard output");
        return false;
    }
    while (!In.atEnd()) {
        const QByteArray Block = In.read(CopyBlock);
        if (Block.isEmpty() || Out.write(Block) != Block.size()) {
            Error = QStringLiteral("Cannot write to standard output: %1").arg(Out.errorString());
            return false;
        }
    }
    if (!Out.flush()) {
        Error = QStringLiteral("Cannot write to standard output");
        return false;
    }
    return true;
}
