// Stand-ins for the shared codecs until their implementation is in the
// library; weak, so the library's own definitions win once they are there.
#include "QKFunctions.h"

#include <QDate>
#include <cmath>
#include <stdexcept>

__attribute__((weak)) QByteArray WordToBE(quint16 W) { QByteArray r; r.append(char(W >> 8)); r.append(char(W)); return r; }
__attribute__((weak)) quint8 GetByte(const QByteArray& S, int Pos) { return Pos >= 1 && Pos <= S.size() ? quint8(S[Pos - 1]) : 0; }
__attribute__((weak)) quint16 GetWordBE(const QByteArray& S, int Pos) { return quint16(GetByte(S, Pos) << 8 | GetByte(S, Pos + 1)); }
__attribute__((weak)) QByteArray LongToBE(qint32 I) { return WordToBE(quint16(quint32(I) >> 16)) + WordToBE(quint16(I)); }
__attribute__((weak)) qint32 GetLongBE(const QByteArray& S, int Pos) { return qint32(quint32(GetWordBE(S, Pos)) << 16 | GetWordBE(S, Pos + 2)); }

static void Split(TDateTime DT, int& Y, int& Mo, int& D, int& H, int& Mi, int& S)
{
    const qint64 ms = std::llround(DT * 86400000.0);
    qint64 days = ms / 86400000, rest = ms % 86400000;
    const QDate d = QDate(1899, 12, 30).addDays(days);
    Y = d.year(); Mo = d.month(); D = d.day();
    H = int(rest / 3600000); Mi = int(rest / 60000 % 60); S = int(rest / 1000 % 60);
}
static char Bcd(int V) { return char((V / 10) << 4 | (V % 10)); }
static int FromBcd(quint8 B) { return (B >> 4) * 10 + (B & 15); }

__attribute__((weak)) QByteArray DateTimeToBcd7(TDateTime DT)
{
    int y, mo, d, h, mi, s;
    Split(DT, y, mo, d, h, mi, s);
    QByteArray r;
    for (int v : {s, mi, h, d, mo, y % 100, y / 100})
        r.append(Bcd(v));
    return r;
}
__attribute__((weak)) TDateTime Bcd7ToDateTime(const QByteArray& S, int Pos)
{
    const int y = FromBcd(GetByte(S, Pos + 6)) * 100 + FromBcd(GetByte(S, Pos + 5));
    const QDate d(y, FromBcd(GetByte(S, Pos + 4)), FromBcd(GetByte(S, Pos + 3)));
    if (!d.isValid())
        return 0;
    return double(QDate(1899, 12, 30).daysTo(d))
        + (FromBcd(GetByte(S, Pos + 2)) * 3600 + FromBcd(GetByte(S, Pos + 1)) * 60 + FromBcd(GetByte(S, Pos))) / 86400.0;
}
__attribute__((weak)) QString FormatDateTime(const QString& Format, TDateTime DT)
{
    int y, mo, d, h, mi, s;
    Split(DT, y, mo, d, h, mi, s);
    QString r = Format;
    auto two = [](int v) { return QString("%1").arg(v, 2, 10, QChar('0')); };
    r.replace("yyyy", QString::number(y)).replace("mm", two(mo)).replace("dd", two(d));
    r.replace("hh", two(h)).replace("nn", two(mi)).replace("ss", two(s));
    return r;
}
__attribute__((weak)) QString FormatFloatDot(const QString& Format, double Value)
{
    const int dot = Format.indexOf('.');
    return QString::number(Value, 'f', dot < 0 ? 0 : int(Format.size() - dot - 1));
}

