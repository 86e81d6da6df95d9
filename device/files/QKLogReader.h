#pragma once
// Reads an opened log, offline-log, simulation or protocol file: the header
// and the stored configuration records are kept in memory (they answer the
// configuration queries while the components are built); data and gap records
// are streamed from the file during the replay, so a long log is never held
// in memory as a whole.

#include "core/QKFunctions.h"
#include "files/QKLogHeader.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QIODevice>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

struct TQKReplayResult
{
    qint64 DataRecords = 0;
    qint64 GapRecords = 0;
    qint64 GapSamples = 0; // sum of the gap records' counts
    bool Complete = true;  // false when a damaged record ended the replay
    QString Message;       // why the replay ended early, for the operator
    // Samples the replay produced: one per data record plus the gaps.
    qint64 SampleCount() const { return DataRecords + GapSamples; }
};

class TQKLogReader
{
  public:
    // Payload is valid only during the call; FileOffset is the 0-based offset
    // of the record's kind byte (debug dumps of the first records use it).
    using TDataHandler = std::function<void(QByteArrayView Payload, qint64 FileOffset)>;
    using TGapHandler = std::function<void(quint32 Samples)>;

    TQKLogReader();
    ~TQKLogReader();
    TQKLogReader(const TQKLogReader&) = delete;
    TQKLogReader& operator=(const TQKLogReader&) = delete;

    // Opens FileName and reads its header and configuration records. A ".qkl"
    // (in any case) is a log whose records can be replayed; of any other file
    // only the first 1024 bytes are read. False when the file cannot be read.
    bool Open(const QString& FileName);
    // The same over bytes in memory (tests, fuzzing); IsLog as for ".qkl".
    bool OpenData(const QByteArray& Data, bool IsLog);
    void Close();

    QString Folder() const { return FFolder; } // ending with "/"
    QString FileName() const { return FName; } // without extension
    QString Ext() const { return FExt; }
    bool IsLog() const { return FIsLog; }
    // Why opening failed, or what was damaged among the configuration records.
    QString Message() const { return FMessage; }

    const TQKLogHeader& Header() const { return FHeader; }
    TQKHeaderKind HeaderKind() const { return FHeader.Kind; }
    // PC clock minus GPS time at the recording (online header), else 0.
    double GPSTimeOffset() const { return FHeader.StartTime - FHeader.CorrectedStartTime; }
    // The header record as stored (kind, length and fields).
    QByteArray HeaderBytes() const { return FHeaderBytes; }
    // The stored configuration records (their contents, in file order).
    const std::vector<QByteArray>& ConfigReplies() const { return FConfig; }
    // 0-based file offset of the first record after the configuration records.
    qint64 DataOffset() const { return FDataOffset; }

    // The stored reply for the next configuration query: the next record when
    // its address bytes equal Payload's, else empty (nothing consumed). Empty
    // once every configuration record was used.
    QByteArray ReplayReply(const QByteArray& Payload);
    int ReplayIndex() const { return FReplayIndex; }

    // Hands every data record to OnData and every gap record's count to OnGap,
    // in file order. A record cut off by the end of the file, a gap record of
    // a wrong length or with more than MaxGapSamples samples, and a gap record
    // that brings the file's gaps beyond MaxFileGapSamples end the replay with
    // a message; what was read before stays delivered.
    TQKReplayResult ReplayLog(const TDataHandler& OnData, const TGapHandler& OnGap);

  private:
    bool ReadHead();
    void SetSource(std::unique_ptr<QIODevice> Source, bool IsLog);

    std::unique_ptr<QIODevice> FSource;
    QString FFolder, FName, FExt, FMessage;
    bool FIsLog = false;
    TQKLogHeader FHeader;
    QByteArray FHeaderBytes;
    std::vector<QByteArray> FConfig;
    int FReplayIndex = 0;
    qint64 FDataOffset = 0;
};
