#pragma once
// The protocol file ".qkp" beside the logs: a 14-byte offline-form header,
// the configuration records the file was created with, then the protocol
// rows, oldest first. A file is only ever replaced whole through a temporary
// file; a damaged one is reported and left as it is.

#include "core/QKFunctions.h"

#include <QByteArray>
#include <QList>
#include <QString>

struct TProtocolFileIdentity
{
    quint16 DeviceType = 0;
    quint16 IdentNo = 0;
    bool SimulatorActive = false;
};

struct TProtocolFileContents
{
    bool Exists = false;
    // The file can be rewritten: its header is a protocol header and the part
    // after its configuration is a whole number of rows.
    bool Sound = false;
    QByteArray Head; // header and configuration records, kept on rewriting
    QList<QByteArray> Rows;
    QString Message; // what is wrong with the file, for the operator
};

namespace QKProtocolFile {
inline constexpr const char* Ext = ".qkp";
inline constexpr int HeaderSize = 14;

// LogFolder + DeviceName + "_" + IdentNo + ".qkp"; empty without a log folder.
QString FileName(const QString& LogFolder, const QString& DeviceName, quint16 IdentNo);
// The file of the protocol memory CompType: FileName for the instrument's
// first protocol memory (FirstType), so its existing file still opens; every
// other one keeps its rows of another size in LogFolder + DeviceName + "_" +
// IdentNo + "_" + CompType + ".qkp".
QString MemoryFileName(const QString& LogFolder, const QString& DeviceName, quint16 IdentNo, quint16 CompType,
                       quint16 FirstType);
// A protocol file by its extension, as File > Open names it.
bool IsProtocolFileExt(const QString& Ext);
// Which of the instrument's protocol memories (in component order) the rows
// of the file belong to: one whose rows fill it whole, the one its name ends
// with ("_155") first; the first memory when none fits; 0 without memories.
quint16 MemoryOfFile(const QString& FileName, const QList<quint16>& Memories,
                     const QByteArray& CurrentConfig);
// 01 0C, BCD of the date-time 0, device type, ident number, simulator flag.
QByteArray Header(const TProtocolFileIdentity& Id);
// Splits the bytes of a protocol file. The rows start after the file's own
// configuration records; CurrentConfig (the device's) settles where they
// end when the file begins with it.
TProtocolFileContents Parse(const QByteArray& Data, int RowSize, const QByteArray& CurrentConfig);
// Parse of the file; Exists false and no message when there is none.
TProtocolFileContents Load(const QString& FileName, int RowSize, const QByteArray& CurrentConfig);
// The file's bytes: Head (or, for a new file, Header + CurrentConfig) and the rows.
QByteArray Compose(const QByteArray& Head, const QList<QByteArray>& Rows);
// Replaces the file with Data through a temporary file; the error text or empty.
QString Save(const QString& FileName, const QByteArray& Data);
} // namespace QKProtocolFile
