#pragma once
// The named-schedule file of one instrument: records of equal length back to
// back, each an empty line, the schedule's name and one value per line, CR LF
// ended. The records' length is the calling dialog's value count + 2, so a
// file of another dialog family is never read as this one's. Lines after the
// last whole record are kept and written back as they were.

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

class TQKScheduleFile
{
  public:
    enum TLoadResult { lrLoaded, lrMissing, lrUnreadable, lrNotAccepted, lrOtherLength };

    explicit TQKScheduleFile(int ValueCount);

    int ValueCount() const { return FValueCount; }
    int RecordLines() const { return FValueCount + 2; }
    // Reads FileName; lines after the last whole record are kept, unused.
    TLoadResult Load(const QString& FileName);
    // The record length of a file's text, 0 when the text is not accepted.
    static int RecordLengthOf(const QStringList& Lines);

    int Count() const { return static_cast<int>(FLines.size()) / RecordLines(); }
    QString Name(int Index) const;
    void Rename(int Index, const QString& Name);
    // The values of a record; none when a value line is not a number.
    std::optional<std::vector<double>> Values(int Index) const;
    // Appends a record named after its first and last value ("1500-20"),
    // after the last whole record.
    void Append(const std::vector<double>& Values);
    void Swap(int A, int B);
    void Delete(int Index);

    QByteArray Serialise() const;
    // Writes through a temporary file, creating the folder when missing;
    // false when the file could not be written (the old one then stays).
    bool Save(const QString& FileName) const;

    static QString DefaultName(const std::vector<double>& Values);

  private:
    bool ValidIndex(int Index) const { return Index >= 0 && Index < Count(); }

    int FValueCount;
    QStringList FLines;
};

// LogFolder + DeviceName + "_" + IdentNo + Suffix: one file per instrument.
QString ScheduleFileName(const QString& LogFolder, const QString& DeviceName, quint16 IdentNo,
                         const QString& Suffix);
// The file that the schedule dialogs of one instrument share.
extern const QString ScheduleSuffix;
// The step-schedule dialogs keep records of another length: a file of their own.
extern const QString StepScheduleSuffix;
