#pragma once
// The file operations a migration makes, one call each, so that every one is
// checked and tests can make any of them fail. Results are 0 or an errno value.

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
    // Renames without ever replacing To (EEXIST when it exists).
    virtual int Rename(const QString& From, const QString& To);
    // Copies a file's bytes, permissions and times to To, which must not exist.
    virtual int CopyFile(const QString& From, const QString& To);
    // Makes a symbolic link To with the target of the link From.
    virtual int CopyLink(const QString& From, const QString& To);
    virtual int RemoveFile(const QString& Path);
    virtual int RemoveFolder(const QString& Path); // fails unless empty
    virtual int MakeFolder(const QString& Path);   // with missing parents
};

QString ErrorText(int Error);
