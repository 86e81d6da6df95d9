/*
 * Turns a stream of NMEA text into position fixes. FeedNMEA cuts sentences out of arbitrary
 * chunks, TakeSentence lets RMC sentences with a matching checksum through to DecodeRMC, and
 * StoreFix puts the result into a ring. While logging is on, fixes between FReadIndex and
 * FWriteIndex wait there for FlushTrack to append them to the track file. Tick runs separately and
 * derives the state from two counters that DecodeRMC sets to 0.
 */
#include "gps/QKGPSDecoder.h"

#include <QDir>

namespace {

// A numeric pair (or triple) with a default of 0; values above 255 are
// reduced by steps of 255 so they fit the byte.
quint8 NumberByte(const QByteArray& Digits)
{
    bool Ok = false;
    int V = Digits.toInt(&Ok);
    if (!Ok || V < 0)
        return 0;
    // Example: 300 becomes 45, while 255 stays as it is.
    while (V > 255)
        V -= 255;
    return quint8(V);
}

// A pair of decimals: two digits, else 0.
quint8 DecimalPair(const QByteArray& Digits)
{
    // The digit test is needed because toInt() would also accept a sign, as in "+5".
    if (Digits.size() != 2 || !std::isdigit(uchar(Digits[0])) || !std::isdigit(uchar(Digits[1])))
        return 0;
    return NumberByte(Digits);
}

// ddmm.mmmm (DegreeDigits 2) or dddmm.mmmm (3) into the five position bytes.
void ReadPosition(const QByteArray& Field, const QByteArray& Hemisphere, int DegreeDigits,
                  std::array<quint8, 5>& P)
{
    // Example: "4807.0381" with "N" and two degree digits gives 48, 7, 3, 81 and the character
    // code of N. Missing parts become 0.
    P[0] = NumberByte(Field.mid(0, DegreeDigits));
    P[1] = NumberByte(Field.mid(DegreeDigits, 2));
    const int Dot = Field.indexOf('.');
    const QByteArray Decimals = Dot >= 0 ? Field.mid(Dot + 1) : QByteArray();
    P[2] = DecimalPair(Decimals.mid(0, 2));
    P[3] = DecimalPair(Decimals.mid(2, 2));
    P[4] = Hemisphere.isEmpty() ? 0 : quint8(Hemisphere[0]);
}

int Increment(int I)
{
    return I >= TQKGPSDecoder::RingSize - 1 ? 0 : I + 1;
}

} // namespace

bool NMEAChecksumOk(const QByteArray& S)
{
    const int A = S.indexOf('*'); // 0-based; the "$" is at 0
    // Rejects a sentence without "*" and one that starts with it, where no body could be cut out.
    if (A < 1)
        return false;
    QByteArray Hex = S.mid(A + 1).trimmed();
    if (Hex.isEmpty())
        Hex = "0";
    bool Ok = false;
    const uint Expected = Hex.toUInt(&Ok, 16);
    if (!Ok)
        return false;
    // The sum covers what lies between "$" and "*". For "$AB*03" that is "AB", and 0x41 xor 0x42
    // is 0x03, so it passes.
    return NMEAChecksum(S.mid(1, A - 1)) == Expected;
}

quint8 NMEAChecksum(const QByteArray& Body)
{
    quint8 Sum = 0;
    for (char C : Body)
        Sum ^= quint8(C);
    return Sum;
}

QByteArray NMEASentence(const QByteArray& Body)
{
    // The checksum is padded to two digits: body "AB" gives "$AB*03" and the line end.
    return "$" + Body + "*" + QByteArray::number(NMEAChecksum(Body), 16).toUpper().rightJustified(2, '0') +
           "\r\n";
}

TQKGPSDecoder::TQKGPSDecoder() : Now(NowDateTime)
{
    Reset();
}

TQKGPSDecoder::~TQKGPSDecoder()
{
    StopLogging();
}

void TQKGPSDecoder::Reset()
{
    FReadIndex = 0;
    FWriteIndex = 0;
    FFlushCounter = 0;
    FCarry.clear();
    FState = 2;
    // Starting at 1 rather than 0 keeps the first Tick from taking the reset for a sentence just
    // received.
    FSecondsSinceFix = 1;
    FSecondsSinceNoFix = 1;
    FLogging = false;
    FLoggingPath.clear();
    FTimeOffset = 0;
}

void TQKGPSDecoder::SetState(int S)
{
    if (S == FState)
        return;
    FState = S;
    if (OnStateChange)
        OnStateChange(this);
}

void TQKGPSDecoder::FeedNMEA(const QByteArray& Chunk)
{
    if (Chunk.isEmpty())
        return;
    // An unfinished sentence from the last call goes in front, so a sentence split over several
    // chunks is decoded as one.
    const QByteArray Buffer = FCarry + Chunk;
    FCarry.clear();
    // Walk with an offset so a long chunk costs one pass; a bare LF ends a
    // sentence too, a CR before it is dropped.
    qsizetype Pos = 0;
    const qsizetype N = Buffer.size();
    while (Pos < N) {
        const qsizetype D = Buffer.indexOf('$', Pos);
        const qsizetype E = Buffer.indexOf('\n', Pos);
        if (E >= 0 && D >= 0 && D < E) {
            qsizetype End = E;
            if (End > D && Buffer[End - 1] == '\r')
                --End;
            TakeSentence(Buffer.mid(D, End - D));
            Pos = E + 1;
        } else if (E >= 0) {
            // A line end before the first "$" (or no "$" at all).
            if (D < 0)
                return;
            // Skips the rest of a line whose start was not seen and goes on at the next "$".
            Pos = D;
        } else if (D >= 0) {
            // No line end yet: the piece is kept for the next chunk. The length limit keeps the
            // carry from growing without bound when no line end arrives.
            if (N - D <= MaxSentence) {
                FCarry = Buffer.mid(D);
                return;
            }
            // Too long to be one sentence: look for the next start.
            Pos = D + 1;
        } else {
            return;
        }
    }
}

void TQKGPSDecoder::TakeSentence(const QByteArray& S)
{
    // Characters 1 and 2 name the talker, so "$GPRMC" and "$GNRMC" both pass.
    if (S.size() > MaxSentence || S.mid(3, 3) != "RMC" || !NMEAChecksumOk(S))
        return;
    TGPSFix Fix;
    if (DecodeRMC(S, Fix))
        StoreFix(Fix);
}

bool TQKGPSDecoder::DecodeRMC(const QByteArray& S, TGPSFix& Fix)
{
    const QByteArray Body = S.left(S.indexOf('*'));
    const QList<QByteArray> F = Body.split(',');
    // Fields missing from a short sentence read as empty instead of running past the list.
    auto Field = [&F](int I) { return I < F.size() ? F[I] : QByteArray(); };
    const QByteArray Time = Field(1);
    const int Hour = NumberByte(Time.mid(0, 2));
    const int Minute = NumberByte(Time.mid(2, 2));
    const int Second = NumberByte(Time.mid(4, 2));
    if (Field(2) != "A") {
        FSecondsSinceNoFix = 0;
        return false;
    }
    // Set before the date is checked: a sentence with status A but an impossible date counts for
    // the state, yet is not stored.
    FSecondsSinceFix = 0;
    ReadPosition(Field(3), Field(4), 2, Fix.Latitude);
    ReadPosition(Field(5), Field(6), 3, Fix.Longitude);
    const QByteArray Date = Field(9);
    const int Day = NumberByte(Date.mid(0, 2));
    const int Month = NumberByte(Date.mid(2, 2));
    // Two-digit years count from 2000: date 150624 is 15 June 2024.
    const int Year = 2000 + NumberByte(Date.mid(4, 2));
    TDateTime D = 0, T = 0;
    if (!TryEncodeDate(Year, Month, Day, D) || !TryEncodeTime(Hour, Minute, Second, 0, T))
        return false;
    Fix.UTC = D + T;
    return true;
}

void TQKGPSDecoder::StoreFix(const TGPSFix& Fix)
{
    const int Index = FWriteIndex;
    FRing[size_t(Index)] = Fix;
    // Difference in days between the local clock and the fix time, renewed with each stored fix.
    FTimeOffset = Now() - Fix.UTC;
    FWriteIndex = Increment(Index);
    if (!FLogging)
        return;
    if (FTrackFile) {
        // Fixes go to disk in groups of ten. RingSize must stay above ten, because equal read and
        // write indexes mean an empty ring.
        if (++FFlushCounter >= 10) {
            FlushTrack();
            FFlushCounter = 0;
        }
        return;
    }
    // The track begins with this fix; older ones in the ring are from before the file could be
    // opened.
    FReadIndex = Index;
    OpenTrackFile(Fix);
}

void TQKGPSDecoder::OpenTrackFile(const TGPSFix& Fix)
{
    // When the folder or file cannot be made, the next fix tries again.
    if (!QDir().mkpath(FLoggingPath))
        return;
    auto File = std::make_unique<QFile>(FLoggingPath + GPSLogFileName(Fix.UTC));
    // Append extends a file that already has this name instead of emptying it.
    if (!File->open(QIODevice::WriteOnly | QIODevice::Append))
        return;
    FTrackFile = std::move(File);
    FlushTrack();
}

void TQKGPSDecoder::Tick()
{
    // A counter of 0 means a sentence of that kind came since the last Tick. A fix gives state 4,
    // which holds through counts 1 to 5 if nothing else arrives; at 6 it drops to 3 after a recent
    // sentence without a fix, otherwise to 2.
    const int Fix = FSecondsSinceFix, NoFix = FSecondsSinceNoFix;
    int S = 2;
    if (Fix == 0)
        S = 4;
    else if (NoFix == 0)
        S = 3;
    else if (Fix < 6 || NoFix < 6)
        S = Fix < 6 ? (FState == 1 ? 2 : FState) : 3;
    SetState(S);
    ++FSecondsSinceFix;
    ++FSecondsSinceNoFix;
    if (FWriteIndex > 0 && OnPosition) {
        const TGPSFix& Last = FRing[size_t(FWriteIndex - 1)];
        OnPosition(this, PositionToStr(Last.LatitudeBytes()), PositionToStr(Last.LongitudeBytes()),
                   FormatDateTime(QStringLiteral("dd-mm-yyyy  hh:nn:ss"), Last.UTC));
    }
}

// Opens no file yet, since its name is made from the time of the first fix; StoreFix does that.
void TQKGPSDecoder::StartLogging(const QString& Path)
{
    FLoggingPath = Path;
    FLogging = true;
}

void TQKGPSDecoder::StopLogging()
{
    FLogging = false;
    if (!FTrackFile)
        return;
    // Writes the fixes still waiting for a full group of ten before the file closes.
    FlushTrack();
    FTrackFile->close();
    FTrackFile.reset();
}

void TQKGPSDecoder::FlushTrack()
{
    if (!FTrackFile)
        return;
    QByteArray Out;
    int R = FReadIndex;
    const int W = FWriteIndex;
    while (R != W) {
        Out += EncodeGPSFix(FRing[size_t(R)]);
        R = Increment(R);
    }
    FReadIndex = R;
    if (FTrackFile->write(Out) == Out.size())
        FTrackFile->flush();
}

QString TQKGPSDecoder::TrackFileName() const
{
    return FTrackFile ? FTrackFile->fileName() : QString();
}
