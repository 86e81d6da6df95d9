#pragma once
// Plain, stateless helpers that put numbers, times and dates on the wire and
// into files, and read them back. Byte strings are QByteArray; positions are
// 1-based, as in the protocol's layout tables. No reader reads past the end of
// its string: too short gives 0.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>

// Date-time: days since 1899-12-30, the fraction being the time of day.
using TDateTime = double;

// --- big-endian numbers ---
QByteArray WordToBE(quint16 W);
// Inline: every sample of a replay reads its raw words through it.
inline quint16 GetWordBE(const QByteArray& S, int Pos)
{
    if (Pos < 1 || qint64(Pos) + 1 > S.size())
        return 0;
    return static_cast<quint16>(quint8(S.constData()[Pos - 1]) << 8 | quint8(S.constData()[Pos]));
}
qint16 GetSmallIntBE(const QByteArray& S, int Pos);
QByteArray LongToBE(qint32 I);
qint32 GetLongBE(const QByteArray& S, int Pos);
QByteArray SingleToBE(float X);
float GetSingleBE(const QByteArray& S, int Pos);
// One byte at a 1-based position, 0 beyond the end.
quint8 GetByte(const QByteArray& S, int Pos);

// --- times and dates on the wire ---
QByteArray TimeToBcdHHNN(TDateTime T);
QByteArray TimeToBcdNNHH(TDateTime T);
TDateTime BcdHHNNToTime(const QByteArray& S, int Pos);
TDateTime BcdNNHHToTime(const QByteArray& S, int Pos);
QByteArray TimeToBinHHNN(TDateTime T);
TDateTime BinHHNNToTime(const QByteArray& S, int Pos);
TDateTime BinNNHHToTime(const QByteArray& S, int Pos);
QByteArray TimeToBinSSNNHH(TDateTime T);
TDateTime BinSSNNHHToTime(const QByteArray& S, int Pos);
QByteArray TimeToBcdSSNNHH(TDateTime T);
TDateTime BcdSSNNHHToTime(const QByteArray& S, int Pos);
QByteArray DateTimeToBcd7(TDateTime DT);
TDateTime Bcd7ToDateTime(const QByteArray& S, int Pos);
QByteArray DateToBcd4(TDateTime D);
TDateTime Bcd4ToDate(const QByteArray& S, int Pos);
TDateTime Bcd6ToDateTime(const QByteArray& S, int Pos);

// --- the wire frame: LEN, payload, CHK ---
QByteArray BuildFrame(const QByteArray& Payload);

// --- text ---
// Pattern formatting of a number with "." as decimal and "," as thousands
// separator whatever the locale ("0.00", "#,##0.0", "0.000E+00", sections ";").
// NaN, infinities, an empty pattern and more than 18 integer digits give the
// general format; a pattern longer than 224 characters gives "".
QString FormatFloatDot(const QString& Format, double Value);
// What printf's "%1.<Decimals>f" gives in the "C" locale, whatever the
// process's locale ("nan", "inf" for those values).
QString FormatFixedDot(double Value, int Decimals);
QString BytesToDump(const QByteArray& S); // "5 | 0 | 14 | "
// 5-byte GPS position (degrees, minutes, 1/100 and 1/10000 minute, hemisphere)
// as 54°10'30.15'' N.
QString PositionToStr(const QByteArray& P);
QString DateTimeToDisplayStr(TDateTime DT);
// "/UTC_yyyymmdd_hhnnss.qkg", to be appended to a folder path.
QString GPSLogFileName(TDateTime UTC);
TDateTime NowSeconds(); // local time, whole seconds

// --- plain conversions ---
int StrToIntDef(const QString& S, int Default);
// Decimal or hexadecimal ("$1F", "0x1F"), blanks around allowed, 32-bit range.
int StrToInt(const QString& S);   // throws std::invalid_argument on a non-number
QString FloatToStr(double Value); // general format, 15 significant digits, "."
qint64 Trunc(double X);           // toward zero; NaN gives 0, beyond the range the limit
QString Trim(const QString& S);   // blanks and control characters at both ends

// --- date-time values ---
// Encoders check their fields and return false on an invalid date or time.
bool TryEncodeDate(int Year, int Month, int Day, TDateTime& Result);
bool TryEncodeTime(int Hour, int Min, int Sec, int MSec, TDateTime& Result);
TDateTime EncodeDate(int Year, int Month, int Day);         // 0 when invalid
TDateTime EncodeTime(int Hour, int Min, int Sec, int MSec); // 0 when invalid
// Date + time of day; before 1899-12-30 the time still counts forward in the day.
TDateTime ComposeDateTime(TDateTime Date, TDateTime Time);
// Splits after rounding to the millisecond, so n/86400 steps never print a
// second early.
void DecodeDate(TDateTime DT, int& Year, int& Month, int& Day);
void DecodeTime(TDateTime DT, int& Hour, int& Min, int& Sec, int& MSec);
TDateTime NowDateTime(); // local time, with milliseconds
// Patterns: yyyy yy mm dd hh nn ss zzz, quoted and other literal text; "mm"
// right after "hh" is the minute (as in "hh:mm:ss:zzz"); ":" is the time
// separator, always ":" here.
QString FormatDateTime(const QString& Format, TDateTime DT);
TDateTime QDateTimeToDateTime(const class QDateTime& DT);
class QDateTime DateTimeToQDateTime(TDateTime DT);
