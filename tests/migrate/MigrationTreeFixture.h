#pragma once
// Folder trees for migration tests, written and read back as lines:
// "path=contents" a file, "path->target" a symbolic link, "path/" an empty folder.

#include "QKFileOps.h"
#include "QKMigration.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <cerrno>
#include <unistd.h>

class TMigrationTree
{
  public:
    QTemporaryDir Root;

    QString Path(const QString& Relative) const { return Root.path() + QLatin1Char('/') + Relative; }

    void Write(const QStringList& Entries) const
    {
        for (const QString& E : Entries) {
            if (E.endsWith(QLatin1Char('/'))) {
                QDir().mkpath(Path(E));
            } else if (const int Link = E.indexOf(QStringLiteral("->")); Link > 0) {
                QDir().mkpath(QFileInfo(Path(E.left(Link))).path());
                QFile::link(E.mid(Link + 2), Path(E.left(Link)));
            } else {
                const int Eq = E.indexOf(QLatin1Char('='));
                QDir().mkpath(QFileInfo(Path(E.left(Eq))).path());
                QFile F(Path(E.left(Eq)));
                F.open(QIODevice::WriteOnly);
                F.write(E.mid(Eq + 1).toUtf8());
            }
        }
    }

    // Every file and link below the root, sorted, in the notation of Write;
    // empty folders too, so that a vanished or left folder shows.
    QStringList Read() const { return ReadBelow(QString()); }

    // Old folder "old", data folder "data", program folder "prefix/bin".
    TQKMigrationPlaces Places() const
    {
        TQKMigrationPlaces P;
        P.DataFolder = Path(QStringLiteral("data"));
        P.OldFolders = {Path(QStringLiteral("old"))};
        P.ProgramFolders = {Path(QStringLiteral("prefix/bin"))};
        P.OldDesktopEntry = Path(QStringLiteral("Desktop/Velmora3.desktop"));
        return P;
    }

  private:
    static QString LinkText(const QString& Link)
    {
        char Buffer[4096];
        const ssize_t N = ::readlink(QFile::encodeName(Link).constData(), Buffer, sizeof Buffer);
        return N < 0 ? QString() : QString::fromLocal8Bit(Buffer, int(N));
    }

    QStringList ReadBelow(const QString& Relative) const
    {
        QStringList Out;
        const QDir D(Relative.isEmpty() ? Root.path() : Path(Relative));
        const QStringList Names =
            D.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
        if (Names.isEmpty() && !Relative.isEmpty())
            Out << Relative + QLatin1Char('/');
        for (const QString& Name : Names) {
            const QString Rel = Relative.isEmpty() ? Name : Relative + QLatin1Char('/') + Name;
            const QFileInfo Info(Path(Rel));
            if (Info.isSymLink()) {
                Out << Rel + QStringLiteral("->") + LinkText(Path(Rel));
            } else if (Info.isDir()) {
                Out << ReadBelow(Rel);
            } else {
                QFile F(Path(Rel));
                F.open(QIODevice::ReadOnly);
                Out << Rel + QLatin1Char('=') + QString::fromUtf8(F.readAll());
            }
        }
        Out.sort();
        return Out;
    }
};

// Real file operations where "old" and "data" may lie on different file
// systems, and where one chosen call fails.
class TScriptedOps : public TQKFileOps
{
  public:
    explicit TScriptedOps(const QString& Root) : FRoot(Root) {}
    bool AcrossFileSystems = false;
    int FailAt = 0; // the number of the call that fails, 0 for none
    int Calls = 0;
    QString FailedCall;

    int Rename(const QString& From, const QString& To) override
    {
        if (const int E = Step("Rename"))
            return E;
        if (AcrossFileSystems && Top(From) != Top(To))
            return EXDEV;
        return TQKFileOps::Rename(From, To);
    }
    int NativeRename(const QByteArray& From, const QByteArray& To) override
    {
        if (const int E = Step("Rename"))
            return E;
        if (AcrossFileSystems && Top(QFile::decodeName(From)) != Top(QFile::decodeName(To)))
            return EXDEV;
        return TQKFileOps::NativeRename(From, To);
    }
    int CopyFile(const QString& From, const QString& To) override
    {
        return Step("CopyFile") ? EIO : TQKFileOps::CopyFile(From, To);
    }
    int CopyLink(const QString& From, const QString& To) override
    {
        return Step("CopyLink") ? EIO : TQKFileOps::CopyLink(From, To);
    }
    int MakeLink(const QByteArray& Target, const QString& To) override
    {
        return Step("MakeLink") ? EIO : TQKFileOps::MakeLink(Target, To);
    }
    int RemoveFile(const QString& Path) override
    {
        return Step("RemoveFile") ? EACCES : TQKFileOps::RemoveFile(Path);
    }
    int RemoveFolder(const QString& Path) override
    {
        return Step("RemoveFolder") ? EACCES : TQKFileOps::RemoveFolder(Path);
    }
    int MakeFolder(const QString& Path) override
    {
        return Step("MakeFolder") ? EACCES : TQKFileOps::MakeFolder(Path);
    }

  private:
    int Step(const char* Name)
    {
        if (++Calls != FailAt)
            return 0;
        FailedCall = QString::fromLatin1(Name);
        return EIO;
    }
    QString Top(const QString& Path) const
    {
        return Path.mid(FRoot.size() + 1).section(QLatin1Char('/'), 0, 0);
    }
    QString FRoot;
};
