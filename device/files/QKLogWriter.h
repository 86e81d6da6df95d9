#pragma once
// Writes the session's log files: the online log that stays open for the
// whole session (header, configuration records, then data frames in batches
// and gap records), offline logs of memory read-outs and simulation files.
// Every failure is returned with a message for the operator.

#include "core/QKFunctions.h"
#include "files/QKLogHeader.h"

#include <QByteArray>
#include <QByteArrayList>
#include <QFile>
#include <QString>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

// What names the instrument's files.
struct TQKLogIdentity
{
    QString DataFolder;
    QString DeviceName; // ShortName, "SIM_" + ShortName in simulation
    quint16 DeviceType = 0;
    quint16 IdentNo = 0;
    bool Simulating = false; // the simulator stands in for the instrument
};

struct TQKFileResult
{
    bool Ok = false;
    QString FileName; // the file written (full path), when one was named
    QString Message;  // what failed, for the operator
};

// The device's configuration as the offline writer with coefficients needs
// it: the device's own record and, per component in order, either the
// calibration records a channel makes from coefficient bytes (consuming them)
// or the component's stored ConfigText.
class TQKConfigSource
{
  public:
    virtual ~TQKConfigSource() = default;
    virtual QByteArray ConfigRecords() const = 0; // the present configuration
    virtual QByteArray DeviceConfigRecord() const = 0;
    virtual int ComponentCount() const = 0;
    virtual bool IsChannel(int Index) const = 0;
    virtual QByteArray CalibrationRecordsFromBytes(int Index, QByteArray& CoefficientBytes) = 0;
    virtual QByteArray ConfigText(int Index) const = 0;
};

class TQKLogWriter
{
  public:
    TQKLogWriter() = default;
    ~TQKLogWriter();
    TQKLogWriter(const TQKLogWriter&) = delete;
    TQKLogWriter& operator=(const TQKLogWriter&) = delete;

    // Names the session's log and, unless the device type writes none,
    // creates it with the online header and ConfigRecords. LogFolder() and
    // LogFileName() are set even when creating failed. A previous log is closed.
    // The header's GPS-corrected start is CorrectedStart, or the session start.
    TQKFileResult OpenOnlineLog(const TQKLogIdentity& Id, TDateTime SessionStart,
                                const QByteArray& ConfigRecords,
                                std::optional<TDateTime> CorrectedStart = std::nullopt);
    void CloseLog();
    bool IsOpen() const;

    QString LogFolder() const { return FLogFolder; }
    QString LogFileName() const { return FLogFileName; } // without extension
    // LogFolder + LogFileName + Ext
    QString LogPath(const QString& Ext) const { return FLogFolder + FLogFileName + Ext; }

    // The next FlushLog rewrites the header's corrected start (whole seconds);
    // may be called from any thread.
    void SetCorrectedStartTime(TDateTime CorrectedStart);

    // Writes one data record per payload in one write, then flushes to disk.
    // Nothing without an open log. Payloads longer than 255 bytes are cut.
    bool FlushLog(const QByteArrayList& Payloads);
    // The same for ring slots FlushIndex .. WriteIndex-1 (wrapping after
    // RingSize-1); FlushIndex is advanced to WriteIndex. A slot without a
    // payload is a lost frame: a run of them is one gap record in its place.
    bool FlushLog(const std::function<std::optional<QByteArray>(int)>& RingEntry, int RingSize,
                  int& FlushIndex, int WriteIndex);

    // Samples missed between two ticks: elapsed ms div Interval, one wrap of a
    // 32-bit tick counter counted when WrapCount > 0; at most MaxGapSamples.
    static quint32 GapSamples(qint64 LastRxTick, qint64 NowTick, int WrapCount, int IntervalMs);
    // Writes one gap record and flushes; true without an open log (nothing to do).
    bool WriteGapRecord(quint32 Samples);

    QString LastError() const;

    // Memory read-out as an offline log in the Offline folder, named by
    // StartTime with the first free suffix. RecordSize 0 writes no data
    // records; a shorter rest of MemoryData is dropped.
    // BeforeWrite (may be empty) gets the ".qkc" path before the ".qkl" is
    // written, for the header comment.
    static TQKFileResult WriteOfflineLog(const TQKLogIdentity& Id, const QByteArray& ConfigRecords,
                                         const QByteArray& MemoryData, int RecordSize, TDateTime StartTime,
                                         const std::function<void(const QString&)>& BeforeWrite = {});
    // The same with the configuration rebuilt from coefficient bytes read out
    // of the memory; empty CoefficientBytes keep the present configuration.
    static TQKFileResult
    WriteOfflineLogWithConfig(const TQKLogIdentity& Id, TQKConfigSource& Config,
                              const QByteArray& CoefficientBytes, const QByteArray& MemoryData,
                              int RecordSize, TDateTime StartTime,
                              const std::function<void(const QString&)>& BeforeWrite = {});
    static QByteArray ConfigRecordsFromCoefficients(TQKConfigSource& Config,
                                                    const QByteArray& CoefficientBytes);
    // The offline log named with TimeText ("yyyy-mm-dd_hh-nn-ss"), with or without a number suffix, exists.
    static bool OfflineLogExists(const TQKLogIdentity& Id, const QString& TimeText);

    // Simulation file "Simulations/SIM_<ShortName> <Ident>.qks": offline header
    // with the simulation flag, then ConfigRecords. Replaces an existing file.
    static TQKFileResult WriteSimFile(const QString& DataFolder, const QString& ShortName, quint16 DeviceType,
                                      quint16 IdentNo, TDateTime SessionStart,
                                      const QByteArray& ConfigRecords);

    // Writes Data as the new content of FileName through a temporary file.
    static TQKFileResult WriteWholeFile(const QString& FileName, const QByteArray& Data);

  private:
    bool WriteAndSync(const QByteArray& Bytes);
    // One batch of records after the corrected start is brought up to date.
    bool WriteBatch(const QByteArray& Batch);
    bool RewriteCorrectedStart();
    void SetError(const QString& Message);

    mutable std::mutex FMutex; // the simulator thread flushes too
    std::unique_ptr<QFile> FFile;
    QString FLogFolder;
    QString FLogFileName;
    std::atomic<bool> FGPSTimePending{false};
    std::atomic<double> FCorrectedStart{0};
    QString FLastError;
};
