#include "QKFileOps.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

QByteArray Native(const QString& Path)
{
    return QFile::encodeName(Path);
}

int ErrnoOf(int Result)
{
    return Result == 0 ? 0 : errno;
}

// Writes all of Data, or gives the errno of the failure.
int WriteAll(int Fd, const char* Data, ssize_t Size)
{
    while (Size > 0) {
        const ssize_t N = ::write(Fd, Data, size_t(Size));
        if (N < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        Data += N;
        Size -= N;
    }
    return 0;
}

int CopyContents(int In, int Out)
{
    std::vector<char> Buffer(1 << 16);
    for (;;) {
        const ssize_t N = ::read(In, Buffer.data(), Buffer.size());
        if (N == 0)
            return 0;
        if (N < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (const int E = WriteAll(Out, Buffer.data(), N))
            return E;
    }
}

int RenameNoReplace(const QByteArray& F, const QByteArray& T)
{
    if (::renameat2(AT_FDCWD, F.constData(), AT_FDCWD, T.constData(), RENAME_NOREPLACE) == 0)
        return 0;
    // Some file systems cannot refuse to replace; check first there.
    if (errno != EINVAL && errno != ENOSYS)
        return errno;
    struct stat St;
    if (::lstat(T.constData(), &St) == 0)
        return EEXIST;
    return ErrnoOf(::rename(F.constData(), T.constData()));
}

} // namespace

TQKEntryKind TQKFileOps::Kind(const QString& Path) const
{
    return NativeKind(Native(Path));
}

TQKEntryKind TQKFileOps::NativeKind(const QByteArray& Path) const
{
    struct stat St;
    if (::lstat(Path.constData(), &St) != 0)
        return TQKEntryKind::Missing;
    if (S_ISLNK(St.st_mode))
        return TQKEntryKind::Link;
    if (S_ISDIR(St.st_mode))
        return TQKEntryKind::Folder;
    if (S_ISREG(St.st_mode))
        return TQKEntryKind::File;
    return TQKEntryKind::Other;
}

int TQKFileOps::Rename(const QString& From, const QString& To)
{
    return RenameNoReplace(Native(From), Native(To));
}

int TQKFileOps::NativeRename(const QByteArray& From, const QByteArray& To)
{
    return RenameNoReplace(From, To);
}

QList<QByteArray> TQKFileOps::NativeNames(const QString& Folder) const
{
    QList<QByteArray> Names;
    DIR* D = ::opendir(Native(Folder).constData());
    if (!D)
        return Names;
    while (const dirent* E = ::readdir(D)) {
        const QByteArray Name(E->d_name);
        if (Name != "." && Name != "..")
            Names.append(Name);
    }
    ::closedir(D);
    return Names;
}

int TQKFileOps::CopyFile(const QString& From, const QString& To)
{
    const int In = ::open(Native(From).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (In < 0)
        return errno;
    struct stat St;
    if (::fstat(In, &St) != 0 || !S_ISREG(St.st_mode)) {
        const int E = errno ? errno : EINVAL;
        ::close(In);
        return E;
    }
    const int Out = ::open(Native(To).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                           St.st_mode & 07777);
    if (Out < 0) {
        const int E = errno;
        ::close(In);
        return E;
    }
    int E = CopyContents(In, Out);
    const struct timespec Times[2] = {St.st_atim, St.st_mtim};
    if (!E && ::futimens(Out, Times) != 0)
        E = errno;
    if (!E && ::fsync(Out) != 0)
        E = errno;
    if (::close(Out) != 0 && !E)
        E = errno;
    ::close(In);
    if (E)
        ::unlink(Native(To).constData());
    return E;
}

int TQKFileOps::CopyLink(const QString& From, const QString& To)
{
    const QByteArray Target = LinkTarget(From);
    if (Target.isEmpty())
        return errno ? errno : EINVAL;
    return ErrnoOf(::symlink(Target.constData(), Native(To).constData()));
}

int TQKFileOps::MakeLink(const QByteArray& Target, const QString& To)
{
    return ErrnoOf(::symlink(Target.constData(), Native(To).constData()));
}

QByteArray TQKFileOps::LinkTarget(const QString& Path) const
{
    std::vector<char> Target(4096);
    errno = 0;
    const ssize_t N = ::readlink(Native(Path).constData(), Target.data(), Target.size() - 1);
    return N < 0 ? QByteArray() : QByteArray(Target.data(), int(N));
}

int TQKFileOps::RemoveFile(const QString& Path)
{
    return ErrnoOf(::unlink(Native(Path).constData()));
}

int TQKFileOps::RemoveFolder(const QString& Path)
{
    return ErrnoOf(::rmdir(Native(Path).constData()));
}

int TQKFileOps::MakeFolder(const QString& Path)
{
    if (Kind(Path) == TQKEntryKind::Folder)
        return 0;
    return QDir().mkpath(Path) ? 0 : (errno ? errno : EIO);
}

QString ErrorText(int Error)
{
    return QString::fromLocal8Bit(std::strerror(Error));
}

QString CanonicalPath(const QString& Path)
{
    const QString C = QFileInfo(Path).canonicalFilePath();
    return C.isEmpty() ? QDir::cleanPath(Path) : C;
}
