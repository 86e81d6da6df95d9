#pragma once
// Moves a file, link or folder to a new place without ever replacing what is
// there: folders are merged, a file the target already has stays, and the old
// one is left behind. Links are moved as links, never followed; a relative
// link that would lead elsewhere from its new place stays where it is.

#include "QKFileOps.h"
#include "QKMigrationReport.h"

class TQKFolderMerge
{
  public:
    TQKFolderMerge(TQKFileOps& Ops, TQKMigrationReport& Report) : FOps(Ops), FReport(Report) {}

    // Moves From to the path To (both absolute).
    void Move(const QString& From, const QString& To);

  private:
    void MoveEntry(const QString& From, const QString& To);
    // The stored target of a relative link; empty for an absolute one.
    QString RelativeTarget(const QString& Link) const;
    // The link leads to the same place from To, or to what the move takes there.
    bool LinkSurvives(const QString& From, const QString& To) const;
    // A relative link below Folder leads out of Root.
    bool HoldsLinkLeaving(const QString& Folder, const QString& Root) const;
    void MoveFolder(const QString& From, const QString& To);
    void MergeChildren(const QString& From, const QString& To);
    void MoveUndecodable(const QString& From, const QString& To, const QByteArray& Name);
    void MoveSingle(const QString& From, const QString& To, TQKEntryKind Kind);
    void CopyAcross(const QString& From, const QString& To, TQKEntryKind Kind);
    QString FreeTemporaryName(const QString& To) const;
    int CountFiles(const QString& Folder) const;

    TQKFileOps& FOps;
    TQKMigrationReport& FReport;
    QString FRootFrom, FRootTo; // the move in progress
};
