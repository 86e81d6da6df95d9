#include "export/QKExportFormat.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace {
constexpr int PatternDigits = 18; // as FormatFloatDot rounds
constexpr double FastLimit = 1e18;
constexpr qint64 MSecsPerDay = 86400000;
constexpr double MinDateTime = -693593.0, MaxDateTime = 2958466.0;
} // namespace

TQKNumberWriter::TQKNumberWriter(const QString& Format) : FFormat(Format)
{
    // "0" or "0." followed by zeros only.
    if (Format.isEmpty() || Format[0] != u'0')
        return;
    if (Format.size() == 1) {
        FFast = true;
        return;
    }
    if (Format[1] != u'.' || Format.size() < 3)
        return;
    for (int I = 2; I < Format.size(); ++I)
        if (Format[I] != u'0')
            return;
    FFast = true;
    FFrac = int(Format.size()) - 2;
}

void TQKNumberWriter::Append(std::string& Out, double Value) const
{
    if (!FFast || !std::isfinite(Value) || std::fabs(Value) >= FastLimit) {
        Out += FormatFloatDot(FFormat, Value).toStdString();
        return;
    }
    // 18 significant digits, then rounded half away from zero at the last place shown.
    char Buf[48];
    const auto R = std::to_chars(Buf, Buf + sizeof Buf, std::fabs(Value), std::chars_format::scientific,
                                 PatternDigits - 1);
    char Dig[PatternDigits + 2];
    int N = 0;
    const char* P = Buf;
    Dig[N++] = *P++;
    if (*P == '.')
        for (++P; *P != 'e'; ++P)
            Dig[N++] = *P;
    int Exp = 0;
    std::from_chars(P + 1 + (P[1] == '+'), R.ptr, Exp);
    int Point = Exp + 1;
    auto AllZero = [&] {
        for (int I = 0; I < N; ++I)
            if (Dig[I] != '0')
                return false;
        return true;
    };
    bool Zero = AllZero();
    const int Keep = Point + FFrac;
    if (!Zero && Keep < 0) {
        Zero = true;
    } else if (!Zero && Keep < N) {
        const bool Up = Dig[Keep] >= '5';
        N = Keep;
        if (Up) {
            int I = Keep - 1;
            while (I >= 0 && Dig[I] == '9')
                Dig[I--] = '0';
            if (I >= 0) {
                ++Dig[I];
            } else {
                std::memmove(Dig + 1, Dig, size_t(N));
                Dig[0] = '1';
                ++N;
                ++Point;
            }
        }
        Zero = AllZero();
    }
    if (Zero) {
        N = 0;
        Point = 0;
    }
    auto DigitAt = [&](int I) { return I >= 0 && I < N ? Dig[I] : '0'; };
    if (Value < 0 && !Zero)
        Out += '-';
    if (Point <= 0)
        Out += '0';
    for (int I = 0; I < Point; ++I)
        Out += DigitAt(I);
    if (FFrac > 0) {
        Out += '.';
        for (int I = 0; I < FFrac; ++I)
            Out += DigitAt(Point + I);
    }
}

void AppendTimeOfDay(std::string& Out, TDateTime DT)
{
    // Rounded to the millisecond before splitting, as the date-time helpers do.
    if (!(DT >= MinDateTime && DT <= MaxDateTime))
        DT = 0;
    qint64 MSecs = qint64(std::nearbyint(DT * MSecsPerDay));
    MSecs = (MSecs < 0 ? -MSecs : MSecs) % MSecsPerDay;
    const int S = int(MSecs / 1000);
    const int H = S / 3600, M = S / 60 % 60, Sec = S % 60;
    const char T[8] = {char('0' + H / 10),   char('0' + H % 10),  ':',
                       char('0' + M / 10),   char('0' + M % 10),  ':',
                       char('0' + Sec / 10), char('0' + Sec % 10)};
    Out.append(T, 8);
}

void AppendUnsigned(std::string& Out, quint32 Value)
{
    char Buf[12];
    const auto R = std::to_chars(Buf, Buf + sizeof Buf, Value);
    Out.append(Buf, R.ptr);
}

void AppendText(std::string& Out, const QString& Text)
{
    const QByteArray B = Text.toLatin1();
    Out.append(B.constData(), size_t(B.size()));
}
