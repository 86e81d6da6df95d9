#include "export/QKExportFormat.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace {
constexpr int PatternDigits = 18; // as FormatFloatDot rounds
constexpr double FastLimit = 1e18;
constexpr qint64 MSecsPerDay = 86400000;
constexpr double MinDateTime = -693593.0, MaxDateTime = 2958466.0;
constexpr int MaxScaledFrac = 18;
constexpr int MaxScaledShift = 110; // keeps 2^(shift+1) inside 128 bits
constexpr std::uint64_t Pow10[MaxScaledFrac + 1] = {1ULL,
                                                    10ULL,
                                                    100ULL,
                                                    1000ULL,
                                                    10000ULL,
                                                    100000ULL,
                                                    1000000ULL,
                                                    10000000ULL,
                                                    100000000ULL,
                                                    1000000000ULL,
                                                    10000000000ULL,
                                                    100000000000ULL,
                                                    1000000000000ULL,
                                                    10000000000000ULL,
                                                    100000000000000ULL,
                                                    1000000000000000ULL,
                                                    10000000000000000ULL,
                                                    100000000000000000ULL,
                                                    1000000000000000000ULL};
using UInt128 = unsigned __int128;

// Rounded / 10^Frac with Frac decimals, "-" in front where Minus and not zero.
void AppendRounded(std::string& Out, std::uint64_t Rounded, bool Minus, int Frac)
{
    static constexpr char Pairs[] =
        "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
        "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
        "8081828384858687888990919293949596979899";
    Minus = Minus && Rounded != 0;
    // Digits from the last one back, appended at once.
    char Buf[48];
    char* const End = Buf + sizeof Buf;
    char* D = End;
    int I = 0;
    for (; I + 2 <= Frac; I += 2) {
        const unsigned Two = unsigned(Rounded % 100);
        Rounded /= 100;
        *--D = Pairs[2 * Two + 1];
        *--D = Pairs[2 * Two];
    }
    if (I < Frac) {
        *--D = char('0' + Rounded % 10);
        Rounded /= 10;
    }
    if (Frac > 0)
        *--D = '.';
    while (Rounded >= 100) {
        const unsigned Two = unsigned(Rounded % 100);
        Rounded /= 100;
        *--D = Pairs[2 * Two + 1];
        *--D = Pairs[2 * Two];
    }
    if (Rounded >= 10) {
        *--D = Pairs[2 * Rounded + 1];
        *--D = Pairs[2 * Rounded];
    } else {
        *--D = char('0' + Rounded);
    }
    if (Minus)
        *--D = '-';
    Out.append(D, End);
}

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
    if (!AppendByProduct(Out, Value) && !AppendByScaling(Out, Value))
        AppendByDigits(Out, Value);
}

// The digit path rounds the 18-digit decimal D of |Value| half up at the last
// place shown, i.e. writes floor(D * 10^Frac + 1/2). |D - |Value|| is at most
// half a unit in D's last digit, below |Value| * 2^-57. The exact scaled value
// X = |Value| * 10^Frac = P / 2^Shift is an integer fraction; where X lies
// farther than X * 2^-56 from the half-way point, D lands on the same side of
// it and floor(X + 1/2) is the same integer. Otherwise the digit path decides.
bool TQKNumberWriter::AppendByScaling(std::string& Out, double Value) const
{
    if (FFrac > MaxScaledFrac || !std::isfinite(Value) || std::fabs(Value) >= FastLimit)
        return false;
    const std::uint64_t Bits = std::bit_cast<std::uint64_t>(Value);
    const int BiasedExp = int((Bits >> 52) & 0x7FF);
    const std::uint64_t Mantissa = Bits & ((1ULL << 52) - 1);
    if (BiasedExp == 0 && Mantissa == 0) {
        Out += '0';
        if (FFrac > 0) {
            Out += '.';
            Out.append(size_t(FFrac), '0');
        }
        return true;
    }
    if (BiasedExp == 0)
        return false; // subnormal
    const int Exp = BiasedExp - 1075;
    const int Shift = Exp < 0 ? -Exp : 0;
    if (Shift > MaxScaledShift)
        return false;
    UInt128 P = Mantissa | (1ULL << 52);
    if (Exp > 0)
        P <<= Exp; // below 2^60 by FastLimit
    P *= Pow10[FFrac];
    const UInt128 One = UInt128(1) << Shift;
    const UInt128 Whole = P >> Shift;
    const UInt128 Rest = P & (One - 1);
    const UInt128 TwiceRest = Rest << 1;
    const UInt128 FromHalf = TwiceRest >= One ? TwiceRest - One : One - TwiceRest;
    // FromHalf / 2^(Shift+1) against (Whole + 1) * 2^-56, rounded up.
    const UInt128 Margin = (((Whole + 1) << Shift) >> 56) + 1;
    if (FromHalf <= Margin)
        return false;
    // Below 2^64: a larger Whole never clears the margin.
    AppendRounded(Out, std::uint64_t(Whole) + (TwiceRest >= One ? 1 : 0), Value < 0, FFrac);
    return true;
}

// The product P = |Value| * 10^Frac in doubles with its rounding error E from
// one fused multiply-add: P + E is the scaled value X exactly. Below 2^52 the
// distance of X from the half-way point comes out within 2^-53; where it
// still clears the scaled path's margin, the digit path would agree.
bool TQKNumberWriter::AppendByProduct(std::string& Out, double Value) const
{
    if (FFrac > MaxScaledFrac)
        return false;
    const double A = std::fabs(Value);
    const double Scale = double(Pow10[FFrac]);
    const double P = A * Scale;
    if (!(P < 0x1p52))
        return false;
    const double E = std::fma(A, Scale, -P);
    const double Whole = std::floor(P);
    const double FromHalf = (P - Whole - 0.5) + E;
    if (std::fabs(FromHalf) <= (P + 1) * 0x1p-56 + 0x1p-52)
        return false;
    AppendRounded(Out, std::uint64_t(Whole) + (FromHalf > 0 ? 1 : 0), Value < 0, FFrac);
    return true;
}

void TQKNumberWriter::AppendByDigits(std::string& Out, double Value) const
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
