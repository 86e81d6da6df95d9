// Byte codecs of the instrument protocol, the wire frame and small text
// helpers. Positions are 1-based as in the layout tables; every reader checks
// its bytes are there and gives 0 otherwise.

#include "core/QKFunctions.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <stdexcept>

namespace {

constexpr int FrameOverhead = 2; // LEN and CHK around the payload
constexpr int GPSPositionLength = 5;

// True when Count bytes starting at the 1-based Pos lie inside S.
bool HasBytes(const QByteArray& S, int Pos, int Count)
{
    return Pos >= 1 && static_cast<qint64>(Pos) + Count - 1 <= S.size();
}

quint8 ByteAt(const QByteArray& S, int Pos)
{
    return static_cast<quint8>(S[Pos - 1]);
}

quint8 ToBcd(int Value)
{
    return static_cast<quint8>(((Value / 10 % 10) << 4) | (Value % 10));
}

// No nibble check: 0x1A reads as 1 * 10 + 10 = 20, only range checks reject.
int FromBcd(quint8 B)
{
    return (B >> 4) * 10 + (B & 0x0F);
}

int BcdAt(const QByteArray& S, int Pos)
{
    return FromBcd(GetByte(S, Pos));
}

QByteArray Bytes(std::initializer_list<int> Values)
{
    QByteArray Result;
    Result.reserve(static_cast<qsizetype>(Values.size()));
    for (int V : Values)
        Result.append(static_cast<char>(V));
    return Result;
}

struct TTimeFields
{
    int Hour = 0, Min = 0, Sec = 0;
};

TTimeFields TimeOf(TDateTime T)
{
    TTimeFields F;
    int MSec = 0;
    DecodeTime(T, F.Hour, F.Min, F.Sec, MSec);
    return F;
}

TDateTime TimeOrZero(int Hour, int Min, int Sec)
{
    return EncodeTime(Hour, Min, Sec, 0);
}

// Date + time; an invalid time counts as 0, an invalid date leaves the time alone.
TDateTime DateTimeOrParts(int Year, int Month, int Day, int Hour, int Min, int Sec)
{
    const TDateTime Time = TimeOrZero(Hour, Min, Sec);
    TDateTime Date = 0;
    if (!TryEncodeDate(Year, Month, Day, Date))
        return Time;
    return ComposeDateTime(Date, Time);
}

} // namespace

// --- big-endian numbers ---

QByteArray WordToBE(quint16 W)
{
    return Bytes({W >> 8, W & 0xFF});
}

qint16 GetSmallIntBE(const QByteArray& S, int Pos)
{
    return static_cast<qint16>(GetWordBE(S, Pos));
}

QByteArray LongToBE(qint32 I)
{
    const quint32 U = static_cast<quint32>(I);
    return Bytes({static_cast<int>(U >> 24), static_cast<int>(U >> 16 & 0xFF),
                  static_cast<int>(U >> 8 & 0xFF), static_cast<int>(U & 0xFF)});
}

qint32 GetLongBE(const QByteArray& S, int Pos)
{
    if (!HasBytes(S, Pos, 4))
        return 0;
    const quint32 U = static_cast<quint32>(ByteAt(S, Pos)) << 24 |
                      static_cast<quint32>(ByteAt(S, Pos + 1)) << 16 |
                      static_cast<quint32>(ByteAt(S, Pos + 2)) << 8 | ByteAt(S, Pos + 3);
    return static_cast<qint32>(U);
}

QByteArray SingleToBE(float X)
{
    quint32 U = 0;
    std::memcpy(&U, &X, sizeof(U));
    return LongToBE(static_cast<qint32>(U));
}

float GetSingleBE(const QByteArray& S, int Pos)
{
    if (!HasBytes(S, Pos, 4))
        return 0;
    const quint32 U = static_cast<quint32>(GetLongBE(S, Pos));
    float X = 0;
    std::memcpy(&X, &U, sizeof(X));
    // A NaN from the wire would poison every computation after it.
    return std::isnan(X) ? 0.0f : X;
}

quint8 GetByte(const QByteArray& S, int Pos)
{
    return HasBytes(S, Pos, 1) ? ByteAt(S, Pos) : 0;
}

// --- times and dates on the wire ---

QByteArray TimeToBcdHHNN(TDateTime T)
{
    const TTimeFields F = TimeOf(T);
    return Bytes({ToBcd(F.Hour), ToBcd(F.Min)});
}

QByteArray TimeToBcdNNHH(TDateTime T)
{
    const TTimeFields F = TimeOf(T);
    return Bytes({ToBcd(F.Min), ToBcd(F.Hour)});
}

TDateTime BcdHHNNToTime(const QByteArray& S, int Pos)
{
    if (!HasBytes(S, Pos, 2))
        return 0;
    return TimeOrZero(BcdAt(S, Pos), BcdAt(S, Pos + 1), 0);
}

TDateTime BcdNNHHToTime(const QByteArray& S, int Pos)
{
    if (!HasBytes(S, Pos, 2))
        return 0;
    return TimeOrZero(BcdAt(S, Pos + 1), BcdAt(S, Pos), 0);
}

QByteArray TimeToBinHHNN(TDateTime T)
{
    const TTimeFields F = TimeOf(T);
    return Bytes({F.Hour, F.Min});
}

TDateTime BinHHNNToTime(const QByteArray& S, int Pos)
{
    if (!HasBytes(S, Pos, 2))
        return 0;
    return TimeOrZero(GetByte(S, Pos), GetByte(S, Pos + 1), 0);
}

TDateTime BinNNHHToTime(const QByteArray& S, int Pos)
{
    if (!HasBytes(S, Pos, 2))
        return 0;
    return TimeOrZero(GetByte(S, Pos + 1), GetByte(S, Pos), 0);
}

QByteArray TimeToBinSSNNHH(TDateTime T)
{
    const TTimeFields F = TimeOf(T);
    return Bytes({F.Sec, F.Min, F.Hour});
}

// Only the first two bytes must be there: a missing hour byte reads as hour 0.
TDateTime BinSSNNHHToTime(const QByteArray& S, int Pos)
{
    if (!HasBytes(S, Pos, 2))
        return 0;
    return TimeOrZero(GetByte(S, Pos + 2), GetByte(S, Pos + 1), GetByte(S, Pos));
}

QByteArray TimeToBcdSSNNHH(TDateTime T)
{
    const TTimeFields F = TimeOf(T);
    return Bytes({ToBcd(F.Sec), ToBcd(F.Min), ToBcd(F.Hour)});
}

TDateTime BcdSSNNHHToTime(const QByteArray& S, int Pos)
{
    if (!HasBytes(S, Pos, 3))
        return 0;
    return TimeOrZero(BcdAt(S, Pos + 2), BcdAt(S, Pos + 1), BcdAt(S, Pos));
}

QByteArray DateTimeToBcd7(TDateTime DT)
{
    int Year = 0, Month = 0, Day = 0;
    DecodeDate(DT, Year, Month, Day);
    const TTimeFields F = TimeOf(DT);
    return Bytes({ToBcd(F.Sec), ToBcd(F.Min), ToBcd(F.Hour), ToBcd(Day), ToBcd(Month), ToBcd(Year % 100),
                  ToBcd(Year / 100)});
}

TDateTime Bcd7ToDateTime(const QByteArray& S, int Pos)
{
    if (!HasBytes(S, Pos, 7))
        return 0;
    const int Year = BcdAt(S, Pos + 5) + 100 * BcdAt(S, Pos + 6);
    return DateTimeOrParts(Year, BcdAt(S, Pos + 4), BcdAt(S, Pos + 3), BcdAt(S, Pos + 2), BcdAt(S, Pos + 1),
                           BcdAt(S, Pos));
}

QByteArray DateToBcd4(TDateTime D)
{
    int Year = 0, Month = 0, Day = 0;
    DecodeDate(D, Year, Month, Day);
    return Bytes({ToBcd(Day), ToBcd(Month), ToBcd(Year % 100), ToBcd(Year / 100)});
}

TDateTime Bcd4ToDate(const QByteArray& S, int Pos)
{
    if (!HasBytes(S, Pos, 4))
        return 0;
    const int Year = BcdAt(S, Pos + 2) + 100 * BcdAt(S, Pos + 3);
    return EncodeDate(Year, BcdAt(S, Pos + 1), BcdAt(S, Pos));
}

TDateTime Bcd6ToDateTime(const QByteArray& S, int Pos)
{
    constexpr int Century = 2000;
    if (!HasBytes(S, Pos, 6))
        return 0;
    return DateTimeOrParts(Century + BcdAt(S, Pos + 5), BcdAt(S, Pos + 4), BcdAt(S, Pos + 3),
                           BcdAt(S, Pos + 2), BcdAt(S, Pos + 1), BcdAt(S, Pos));
}

// --- the wire frame ---

QByteArray BuildFrame(const QByteArray& Payload)
{
    QByteArray Frame;
    Frame.reserve(Payload.size() + FrameOverhead);
    Frame.append(static_cast<char>((Payload.size() + FrameOverhead) & 0xFF));
    Frame.append(Payload);
    quint8 Sum = 0;
    for (const char C : Frame)
        Sum = static_cast<quint8>(Sum + static_cast<quint8>(C));
    Frame.append(static_cast<char>(Sum));
    return Frame;
}

// --- text ---

QString BytesToDump(const QByteArray& S)
{
    // Digits written in place: a string per byte made long frames slow to dump.
    QString Result;
    Result.reserve(S.size() * 6);
    for (const char C : S) {
        const quint8 B = static_cast<quint8>(C);
        char Digits[3];
        int N = 0;
        if (B >= 100)
            Digits[N++] = static_cast<char>('0' + B / 100);
        if (B >= 10)
            Digits[N++] = static_cast<char>('0' + B / 10 % 10);
        Digits[N++] = static_cast<char>('0' + B % 10);
        Result.append(QLatin1String(Digits, N));
        Result.append(QLatin1String(" | "));
    }
    return Result;
}

QString PositionToStr(const QByteArray& P)
{
    const int Degrees = GetByte(P, 1);
    const int Minutes = GetByte(P, 2);
    const double Seconds = GetByte(P, 3) * 60.0 / 100.0 + GetByte(P, 4) * 60.0 / 10000.0;
    const quint8 Hemisphere = GetByte(P, GPSPositionLength);
    QString Result = QString::number(Degrees).rightJustified(2, QLatin1Char('0')) + QChar(0x00B0) +
                     QString::number(Minutes).rightJustified(2, QLatin1Char('0')) + QLatin1Char('\'') +
                     FormatFloatDot(QStringLiteral("0.00"), Seconds) + QStringLiteral("'' ");
    if (Hemisphere != 0)
        Result += QChar(Hemisphere);
    return Result;
}

QString DateTimeToDisplayStr(TDateTime DT)
{
    return FormatDateTime(QStringLiteral("dd-mm-yyyy  hh:nn:ss"), DT);
}

QString GPSLogFileName(TDateTime UTC)
{
    return QStringLiteral("/UTC_") + FormatDateTime(QStringLiteral("yyyymmdd_hhnnss"), UTC) +
           QStringLiteral(".qkg");
}

// --- plain conversions ---

namespace {

// Decimal with an optional sign, or hexadecimal as "$1F" / "0x1F"; blanks
// around it are allowed. Out of the 32-bit range is no integer.
bool TryStrToInt(const QString& S, int& Value)
{
    const QString T = S.trimmed();
    if (T.isEmpty())
        return false;
    bool Ok = false;
    qlonglong V = 0;
    if (T.startsWith(QLatin1Char('$')))
        V = T.mid(1).toLongLong(&Ok, 16);
    else if (T.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        V = T.mid(2).toLongLong(&Ok, 16);
    else
        V = T.toLongLong(&Ok, 10);
    if (!Ok || !(V >= std::numeric_limits<int>::min() && V <= std::numeric_limits<int>::max()))
        return false;
    Value = static_cast<int>(V);
    return true;
}

} // namespace

int StrToIntDef(const QString& S, int Default)
{
    int Value = 0;
    return TryStrToInt(S, Value) ? Value : Default;
}

int StrToInt(const QString& S)
{
    int Value = 0;
    if (!TryStrToInt(S, Value))
        throw std::invalid_argument("'" + S.toStdString() + "' is not a valid integer value");
    return Value;
}

qint64 Trunc(double X)
{
    constexpr double Limit = 9.2e18; // inside the qint64 range
    if (std::isnan(X))
        return 0;
    if (!(X > -Limit && X < Limit))
        return X < 0 ? std::numeric_limits<qint64>::min() : std::numeric_limits<qint64>::max();
    return static_cast<qint64>(X);
}

QString Trim(const QString& S)
{
    qsizetype First = 0;
    qsizetype Last = S.size();
    while (First < Last && S[First].unicode() <= ' ')
        ++First;
    while (Last > First && S[Last - 1].unicode() <= ' ')
        --Last;
    return S.mid(First, Last - First);
}
