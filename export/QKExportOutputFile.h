#pragma once
// Where a converted log is written: a temporary file beside the output,
// renamed to it once complete, so that a failed or broken conversion leaves
// nothing and an existing file is replaced only when asked. Standard output
// ("-") gets the complete file's bytes.

#include <QString>
#include <QTemporaryFile>

class TQKExportOutputFile
{
  public:
    TQKExportOutputFile(const QString& FileName, bool Replace);
    TQKExportOutputFile(const TQKExportOutputFile&) = delete;
    TQKExportOutputFile& operator=(const TQKExportOutputFile&) = delete;

    // False with Error set when the output exists (and may not be replaced)
    // or no temporary file can be made beside it.
    bool Prepare(QString& Error);
    // The file the writer writes.
    QString WorkName() const { return FWork.fileName(); }
    // Moves the work file into place; false with Error set.
    bool Commit(QString& Error);
    ~TQKExportOutputFile();

    // Removes every work file not yet moved into place, and the files a writer
    // made beside one under its name: for a conversion stopped from outside
    // (any thread).
    static void RemoveUnfinished();

  private:
    bool ToStandardOutput() const;
    bool CopyToStandardOutput(QString& Error);

    QString FFileName;
    bool FReplace;
    QTemporaryFile FWork;
};
