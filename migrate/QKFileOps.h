#pragma once
// The file operations a migration makes, one call each, so that every one is
// checked and tests can make any of them fail. Results are 0 or an errno value.

#include <QByteArray>
#include <QList>
#include <QString>

enum class TQKEntryKind {
    Missing,
    File,
    Folder,
    Link, // a symbolic link, never followed
    Other // fifo, socket, device
};

class TQKFileOps
{
  public:
    virtual ~TQKFileOps() = default;

    virtual TQKEntryKind Kind(const QString& Path) const;
    virtual TQKEntryKind NativeKind(const QByteArray& Path) const;
    // Renames without ever replacing To (EEXIST when it exists).
    virtual int Rename(const QString& From, const QString& To);
    // The same on the bytes of the names, for names that are not valid text.
    virtual int NativeRename(const QByteArray& From, const QByteArray& To);
    // The names in Folder as the file system stores them (bytes), without "." and "..".
    virtual QList<QByteArray> NativeNames(const QString& Folder) const;
    // Copies a file's bytes, permissions and times to To, which must not exist.
    virtual int CopyFile(const QString& From, const QString& To);
    // Makes a symbolic link To with the target of the link From.
    virtual int CopyLink(const QString& From, const QString& To);
    // Makes a symbolic link To with Target; fails when To exists.
    virtual int MakeLink(const QByteArray& Target, const QString& To);
    // The target of the link Path as it is stored; empty when it is none.
    virtual QByteArray LinkTarget(const QString& Path) const;
    virtual int RemoveFile(const QString& Path);
    virtual int RemoveFolder(const QString& Path); // fails unless empty
    virtual int MakeFolder(const QString& Path);   // with missing parents
};

QString ErrorText(int Error);

// Path with its links resolved, so that two spellings of one place compare
// equal; the clean path where it does not exist.
QString CanonicalPath(const QString& Path);
