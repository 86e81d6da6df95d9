#pragma once
// Moves a file, link or folder to a new place without ever replacing what is
// there: folders are merged, a file the target already has stays, and the old
// one is left behind. Links are moved as links, never followed.

#include "QKFileOps.h"
#include "QKMigrationReport.h"

class TQKFolderMerge
{
  public:
    TQKFolderMerge(TQKFileOps& Ops, TQKMigrationReport& Report) : FOps(Ops), FReport(Report) {}

    // Moves From to the path To (both absolute).
    void Move(const QString& From, const QString& To);

  private:
    void MoveFolder(const QString& From, const QString& To);
    void MergeChildren(const QString& From, const QString& To);
    void MoveUndecodable(const QString& From, const QString& To, const QByteArray& Name);
    void MoveSingle(const QString& From, const QString& To, TQKEntryKind Kind);
    void CopyAcross(const QString& From, const QString& To, TQKEntryKind Kind);
    QString FreeTemporaryName(const QString& To) const;
    int CountFiles(const QString& Folder) const;

    TQKFileOps& FOps;
    TQKMigrationReport& FReport;
};
