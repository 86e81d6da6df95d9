#pragma once
// The record layout of log, offline-log and simulation files and their first
// record, the header. A file is a chain of records: kind byte, length byte L,
// L bytes. Numbers are big-endian, times 7 BCD bytes.

#include "core/QKFunctions.h"

#include <QByteArray>

namespace QKLog {
// Record kinds.
constexpr quint8 lrConfig = 1; // the header or one stored configuration reply
constexpr quint8 lrData = 2;   // one data-frame payload (offline: 00 00 + memory record)
constexpr quint8 lrGap = 3;    // samples without data, 32-bit big-endian

constexpr int RecordHeadSize = 2;    // kind and length bytes
constexpr int MaxRecordLength = 255; // one length byte
constexpr int GapRecordLength = 4;
constexpr int OnlineHeaderLength = 19;  // L of the online header
constexpr int OfflineHeaderLength = 12; // L of the offline and simulation header
// 0-based file offsets of the online header's fields.
constexpr int StartTimeOffset = 2;
constexpr int DeviceTypeOffset = 9;
constexpr int IdentNoOffset = 11;
constexpr int CorrectedStartOffset = 13;
constexpr int OnlineSimFlagOffset = 20;
constexpr int OfflineSimFlagOffset = 13;
constexpr int BcdTimeSize = 7;
// A gap longer than ten days of one-second samples cannot come from a session:
// such a record is corrupt.
constexpr quint32 MaxGapSamples = 864000;
// A file's gaps may add up to this much before its first data record, and this
// much more for each data record before them: more would only make the program
// hold millions of empty samples for a few bytes of records.
constexpr qint64 MaxFileGapSamples = MaxGapSamples;
// Non-log files (protocol files) carry the header and configuration at their
// start: only this much of them is read.
constexpr int ProtocolFileReadSize = 1024;
// An offline data record starts with two zero bytes before the memory record.
constexpr int OfflineRecordPrefix = 2;
} // namespace QKLog

// HeaderKind of an opened file: which form its header has.
enum class TQKHeaderKind : int {
    Offline = 1, // offline logs and simulation files (L = 12)
    Online = 2   // online logs (L = 19)
};

struct TQKLogHeader
{
    TQKHeaderKind Kind = TQKHeaderKind::Online;
    TDateTime StartTime = 0; // session start (PC time minus device clock offset)
    quint16 DeviceType = 0;
    quint16 IdentNo = 0;
    TDateTime CorrectedStartTime = 0; // GPS-corrected start; online form only
    bool SimFlag = false;

    // The whole header record (kind, length, fields) in the form of Kind.
    QByteArray Encode() const;
    // Reads a header from the start of Data. Short data reads as zeros, as any
    // field beyond the end; a length other than 19 is taken as the offline form.
    static TQKLogHeader Decode(const QByteArray& Data);
    // The header record's total size in the file (kind and length included).
    int RecordSize() const;
};
