#include "QKFolderMerge.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>

namespace {

constexpr QDir::Filters AllEntries = QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;

bool IsInside(const QString& Path, const QString& Folder)
{
    return Path == Folder || Path.startsWith(Folder + QLatin1Char('/'));
}

// Where a relative link target leads from the folder of Link.
QString Resolved(const QString& Link, const QString& Target)
{
    return QDir::cleanPath(QFileInfo(Link).path() + QLatin1Char('/') + Target);
}

} // namespace

void TQKFolderMerge::Move(const QString& From, const QString& To)
{
    // Relative links are judged against the whole move: what lies below
    // From is found below To afterwards.
    if (FRootFrom.isEmpty()) {
        FRootFrom = QDir::cleanPath(From);
        FRootTo = QDir::cleanPath(To);
        MoveEntry(From, To);
        FRootFrom.clear();
        FRootTo.clear();
        return;
    }
    MoveEntry(From, To);
}

QString TQKFolderMerge::RelativeTarget(const QString& Link) const
{
    const QString Target = QFile::decodeName(FOps.LinkTarget(Link));
    return QDir::isAbsolutePath(Target) ? QString() : Target;
}

bool TQKFolderMerge::LinkSurvives(const QString& From, const QString& To) const
{
    const QString Target = RelativeTarget(From);
    if (Target.isEmpty())
        return true;
    const QString Before = Resolved(From, Target), After = Resolved(To, Target);
    if (After == Before)
        return true;
    return IsInside(Before, FRootFrom) && After == FRootTo + Before.mid(FRootFrom.size());
}

bool TQKFolderMerge::HoldsLinkLeaving(const QString& Folder, const QString& Root) const
{
    for (const QString& Name : QDir(Folder).entryList(AllEntries)) {
        const QString Path = Folder + QLatin1Char('/') + Name;
        const TQKEntryKind Kind = FOps.Kind(Path);
        if (Kind == TQKEntryKind::Folder && HoldsLinkLeaving(Path, Root))
            return true;
        if (Kind == TQKEntryKind::Link) {
            const QString Target = RelativeTarget(Path);
            if (!Target.isEmpty() && !IsInside(Resolved(Path, Target), Root))
                return true;
        }
    }
    return false;
}

void TQKFolderMerge::MoveEntry(const QString& From, const QString& To)
{
    const TQKEntryKind Kind = FOps.Kind(From);
    switch (Kind) {
    case TQKEntryKind::Missing:
        return;
    case TQKEntryKind::Other:
        FReport.Failed(From, QStringLiteral("not a file, folder or link; left where it is"));
        return;
    case TQKEntryKind::Folder:
        MoveFolder(From, To);
        return;
    case TQKEntryKind::File:
    case TQKEntryKind::Link:
        if (Kind == TQKEntryKind::Link && !LinkSurvives(From, To))
            FReport.Failed(From, QStringLiteral("a relative link to ") + RelativeTarget(From) +
                                     QStringLiteral(" that would lead elsewhere from ") + To +
                                     QStringLiteral("; left where it is"));
        else if (FOps.Kind(To) != TQKEntryKind::Missing)
            FReport.Kept(To, From);
        else
            MoveSingle(From, To, Kind);
        return;
    }
}

void TQKFolderMerge::MoveFolder(const QString& From, const QString& To)
{
    if (IsInside(QDir::cleanPath(To), QDir::cleanPath(From))) {
        FReport.Failed(From, QStringLiteral("cannot be moved into itself (") + To + QStringLiteral(")"));
        return;
    }
    switch (FOps.Kind(To)) {
    case TQKEntryKind::Missing: {
        // A folder moved whole would take its links to what stays behind
        // along: then its entries go one by one.
        if (HoldsLinkLeaving(From, QDir::cleanPath(From))) {
            if (const int M = FOps.MakeFolder(To)) {
                FReport.Failed(To, QStringLiteral("cannot create: ") + ErrorText(M));
                return;
            }
            MergeChildren(From, To);
            return;
        }
        const int Files = CountFiles(From);
        const int E = FOps.Rename(From, To);
        if (E == 0) {
            FReport.Moved(From, To, Files);
            return;
        }
        if (E != EXDEV) {
            FReport.Failed(From, ErrorText(E));
            return;
        }
        // Another file system: the folder is made there and filled one file at a time.
        if (const int M = FOps.MakeFolder(To)) {
            FReport.Failed(To, QStringLiteral("cannot create: ") + ErrorText(M));
            return;
        }
        MergeChildren(From, To);
        return;
    }
    case TQKEntryKind::Folder:
        MergeChildren(From, To);
        return;
    default:
        FReport.Failed(From, To + QStringLiteral(" is not a folder; left where it is"));
        return;
    }
}

void TQKFolderMerge::MergeChildren(const QString& From, const QString& To)
{
    // Names that are not valid text would not survive the way through a
    // QString: they are moved by their bytes.
    QStringList Names;
    QList<QByteArray> Undecodable;
    for (const QByteArray& Native : FOps.NativeNames(From)) {
        const QString Name = QFile::decodeName(Native);
        if (QFile::encodeName(Name) == Native)
            Names << Name;
        else
            Undecodable << Native;
    }
    Names.sort();
    for (const QString& Name : Names)
        Move(From + QLatin1Char('/') + Name, To + QLatin1Char('/') + Name);
    std::sort(Undecodable.begin(), Undecodable.end());
    for (const QByteArray& Name : Undecodable)
        MoveUndecodable(From, To, Name);
    // Only an emptied folder goes; one with files left behind stays.
    FOps.RemoveFolder(From);
}

void TQKFolderMerge::MoveUndecodable(const QString& From, const QString& To, const QByteArray& Name)
{
    const QByteArray Source = QFile::encodeName(From) + '/' + Name;
    const QByteArray Target = QFile::encodeName(To) + '/' + Name;
    // Shown with the bytes that are not text replaced.
    const QString Shown = From + QLatin1Char('/') + QFile::decodeName(Name);
    const TQKEntryKind Kind = FOps.NativeKind(Source);
    if (Kind == TQKEntryKind::Missing)
        return;
    if (Kind == TQKEntryKind::Other) {
        FReport.Failed(Shown, QStringLiteral("not a file, folder or link; left where it is"));
        return;
    }
    const int E = FOps.NativeRename(Source, Target);
    if (E == 0)
        FReport.Moved(Shown, To + QLatin1Char('/') + QFile::decodeName(Name), 1);
    else if (E == EEXIST && Kind != TQKEntryKind::Folder)
        FReport.Kept(To + QLatin1Char('/') + QFile::decodeName(Name), Shown);
    else
        FReport.Failed(Shown, QStringLiteral("its name is not valid text and it could not be moved (") +
                                  ErrorText(E) + QStringLiteral("); left where it is"));
}

void TQKFolderMerge::MoveSingle(const QString& From, const QString& To, TQKEntryKind Kind)
{
    const int E = FOps.Rename(From, To);
    if (E == 0)
        FReport.Moved(From, To, 1);
    else if (E == EEXIST)
        FReport.Kept(To, From);
    else if (E == EXDEV)
        CopyAcross(From, To, Kind);
    else
        FReport.Failed(From, ErrorText(E));
}

// A copy under a temporary name, renamed into place when complete, so that a
// broken copy never stands in the data folder as if it were the file.
void TQKFolderMerge::CopyAcross(const QString& From, const QString& To, TQKEntryKind Kind)
{
    const QString Temporary = FreeTemporaryName(To);
    const int C =
        Kind == TQKEntryKind::Link ? FOps.CopyLink(From, Temporary) : FOps.CopyFile(From, Temporary);
    if (C) {
        FOps.RemoveFile(Temporary);
        FReport.Failed(From, QStringLiteral("cannot copy: ") + ErrorText(C));
        return;
    }
    if (const int R = FOps.Rename(Temporary, To)) {
        FOps.RemoveFile(Temporary);
        if (R == EEXIST)
            FReport.Kept(To, From);
        else
            FReport.Failed(From, QStringLiteral("cannot place the copy: ") + ErrorText(R));
        return;
    }
    if (const int D = FOps.RemoveFile(From)) {
        // The file stays in one place: the copy is taken back.
        const int Back = FOps.RemoveFile(To);
        FReport.Failed(From, QStringLiteral("cannot remove it after copying (") + ErrorText(D) +
                                 (Back ? QStringLiteral("); the copy ") + To + QStringLiteral(" remains too")
                                       : QStringLiteral("); it stays where it is")));
        return;
    }
    FReport.Moved(From, To, 1);
}

QString TQKFolderMerge::FreeTemporaryName(const QString& To) const
{
    const QFileInfo Info(To);
    for (int N = 1;; ++N) {
        const QString Name = Info.path() + QStringLiteral("/.") + Info.fileName() +
                             QStringLiteral(".moving") + (N == 1 ? QString() : QString::number(N));
        if (FOps.Kind(Name) == TQKEntryKind::Missing)
            return Name;
    }
}

int TQKFolderMerge::CountFiles(const QString& Folder) const
{
    int N = 0;
    for (const QString& Name : QDir(Folder).entryList(AllEntries)) {
        const QString Path = Folder + QLatin1Char('/') + Name;
        N += FOps.Kind(Path) == TQKEntryKind::Folder ? CountFiles(Path) : 1;
    }
    return N;
}
