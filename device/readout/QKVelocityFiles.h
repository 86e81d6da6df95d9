#pragma once
// The file memory of the velocity instrument (139): a fixed number of files
// of equal size, each a run of 8-byte records (BCD ss nn hh dd mm yy, then
// the velocity in mm/s, 16-bit big-endian) ended by eight zero bytes. Files
// are read on demand, kept until deleted, and written as text.

#include "readout/QKBlockReader.h"

#include <QList>
#include <QStringList>

struct VelocityRecord
{
    TDateTime Time = 0;
    float Velocity = 0; // m/s
};

namespace QKVelocityFiles {
inline constexpr int RecordBytes = 8;

QList<VelocityRecord> ParseFile(const QByteArray& Data, int FileSize);
QString DateFormat(bool German);
inline constexpr const char* TimeFormat = "hh:nn:ss";
// Table and text cells: number "%3.3d", velocity "%4.4f".
QString NumberText(int No);
QString VelocityText(float V);
// The lines of one file for the text files; empty for a file without records.
QStringList FileLines(const QString& DeviceName, quint16 IdentNo, int FileNo,
                      const QList<VelocityRecord>& Records, bool German);
// The lines of "Save All Files": each file's lines and an empty line.
QStringList AllFilesLines(const QString& DeviceName, quint16 IdentNo,
                          const QList<QList<VelocityRecord>>& Files, bool German);
// DeviceName_Ident_<time>_FileNN or _All; the time of a file without records is 0.
QString ProposedName(const QString& DeviceName, quint16 IdentNo, TDateTime First, int FileNo);
// One line per text line, each ended by a line feed.
QByteArray TextFileBytes(const QStringList& Lines);
} // namespace QKVelocityFiles

class TQKVelocityMemory
{
  public:
    TQKVelocityMemory(TQKMemoryReadoutHost& Host, quint16 FileCount, quint16 FileSize, quint16 BlockSize);

    // False (reported) when a size of the memory is 0.
    bool Usable() const;
    // Reads file N (1-based) unless it holds records; false on a failed read.
    bool ReadFile(int N);
    // Every file; the numbers of the files that could not be read.
    QList<int> ReadAllFiles();
    bool DeleteAllFiles();
    bool DeleteFile(int N);

    QList<QList<VelocityRecord>> Files;
    const quint16 FileCount, FileSize, BlockSize;

  private:
    TQKMemoryReadoutHost& Host;
    TQKBlockReader Blocks;
};
