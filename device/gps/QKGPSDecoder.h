#pragma once
// Cuts the text of a GPS receiver into NMEA sentences, keeps the RMC
// sentences with a right checksum, stores each valid fix in a ring and,
// while logging, appends the fixes to a continuous track file. Tick derives
// the reception state once a second.

#include "gps/QKGPSFix.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <array>
#include <atomic>
#include <functional>
#include <memory>

class TQKGPSDecoder
{
  public:
    static constexpr int RingSize = 1000;
    // An NMEA sentence is at most 82 characters with its CR LF; an unfinished
    // tail longer than that cannot become a sentence.
    static constexpr int MaxSentence = 82;

    // 2: data but no recent RMC, 3: RMC without a fix, 4: valid fix (0, 1
    // are set by the link).
    std::function<void(TQKGPSDecoder* Sender)> OnStateChange;
    // The newest fix as texts, reported by Tick while set.
    std::function<void(TQKGPSDecoder* Sender, const QString& Latitude, const QString& Longitude,
                       const QString& UTC)>
        OnPosition;
    // The PC clock; tests replace it.
    std::function<TDateTime()> Now;

    TQKGPSDecoder();
    ~TQKGPSDecoder();

    void Reset();
    int State() const { return FState; }
    void SetState(int S);
    void FeedNMEA(const QByteArray& Chunk);
    void Tick();
    void StartLogging(const QString& Path);
    void StopLogging();
    void FlushTrack();
    TDateTime GetTimeOffset() const { return FTimeOffset; }

    bool Logging() const { return FLogging; }
    QString TrackFileName() const;
    int WriteIndex() const { return FWriteIndex; }
    const TGPSFix& RingAt(int I) const { return FRing[size_t(I)]; }
    const QByteArray& Carry() const { return FCarry; }

  private:
    void TakeSentence(const QByteArray& S);
    bool DecodeRMC(const QByteArray& S, TGPSFix& Fix);
    void StoreFix(const TGPSFix& Fix);
    void OpenTrackFile(const TGPSFix& Fix);

    QByteArray FCarry;
    int FState = 2;
    std::atomic<int> FSecondsSinceFix{1};
    std::atomic<int> FSecondsSinceNoFix{1};
    std::array<TGPSFix, RingSize> FRing{};
    std::atomic<int> FWriteIndex{0};
    std::atomic<int> FReadIndex{0};
    TDateTime FTimeOffset = 0;
    bool FLogging = false;
    QString FLoggingPath;
    std::unique_ptr<QFile> FTrackFile;
    int FFlushCounter = 0;
};

// The NMEA checksum: the exclusive-or of the characters between "$" and "*".
quint8 NMEAChecksum(const QByteArray& Body);
// "$" + Body + "*" + the checksum in two hex digits + CR LF.
QByteArray NMEASentence(const QByteArray& Body);
// The NMEA checksum test of a sentence from its "$" to the end (without CR LF).
bool NMEAChecksumOk(const QByteArray& Sentence);
