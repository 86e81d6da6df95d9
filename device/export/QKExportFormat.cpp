#include "export/QKExportFormat.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <utility>

namespace {
constexpr int PatternDigits = 18; // as FormatFloatDot rounds
constexpr double FastLimit = 1e18;
constexpr qint64 MSecsPerDay = 86400000;
constexpr double MinDateTime = -693593.0, MaxDateTime = 2958466.0;
constexpr int MaxScaledFrac = 18;
constexpr int MaxScaledShift = 110; // keeps 2^(shift+1) inside 128 bits
constexpr int MaxSplitFrac = 11;    // 10^11 = 2^11 * 5^11, 5^11 below 2^26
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

constexpr char Pairs[] = "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
                         "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
                         "8081828384858687888990919293949596979899";

// Value's digits ending at End, at least one; the start of them.
template <typename TInt> char* WriteDigitsBack(char* End, TInt Value)
{
    while (Value >= 100) {
        const unsigned Two = unsigned(Value % 100);
        Value /= 100;
        *--End = Pairs[2 * Two + 1];
        *--End = Pairs[2 * Two];
    }
    if (Value >= 10) {
        *--End = Pairs[2 * Value + 1];
        *--End = Pairs[2 * Value];
    } else {
        *--End = char('0' + Value);
    }
    return End;
}

int DigitCount(std::uint64_t Value)
{
    int Digits = 1;
    while (Digits <= MaxScaledFrac && Value >= Pow10[Digits])
        ++Digits;
    return Digits;
}

// Rounded / 10^Frac with Frac decimals at At, "-" in front where Minus and
// not zero; the end of the text. Frac known here turns the divisions into
// multiplications.
template <int Frac> char* WriteFixed(char* At, unsigned long long Rounded, bool Minus)
{
    if (Minus && Rounded != 0)
        *At++ = '-';
    const std::uint64_t Whole = Rounded / Pow10[Frac];
    char* End = At + DigitCount(Whole);
    if (Whole >> 32)
        WriteDigitsBack(End, Whole);
    else
        WriteDigitsBack(End, std::uint32_t(Whole));
    if constexpr (Frac > 0) {
        *End = '.';
        End += 1 + Frac;
        std::uint64_t Part = Rounded % Pow10[Frac];
        char* D = End;
        for (int I = 0; I + 2 <= Frac; I += 2) {
            const unsigned Two = unsigned(Part % 100);
            Part /= 100;
            *--D = Pairs[2 * Two + 1];
            *--D = Pairs[2 * Two];
        }
        if constexpr (Frac % 2 == 1)
            *--D = char('0' + Part);
    }
    return End;
}

template <int... Fracs> constexpr auto FixedWriters(std::integer_sequence<int, Fracs...>)
{
    return std::array<char* (*)(char*, unsigned long long, bool), sizeof...(Fracs)>{&WriteFixed<Fracs>...};
}
constexpr auto Fixed = FixedWriters(std::make_integer_sequence<int, MaxScaledFrac + 1>());

char* WriteRounded(char* At, std::uint64_t Rounded, bool Minus, int Frac)
{
    return Fixed[size_t(Frac)](At, Rounded, Minus);
}

} // namespace

TQKNumberWriter::TQKNumberWriter(const QString& Format) : FFormat(Format)
{
    // "0" or "0." followed by zeros only.
    if (Format.isEmpty() || Format[0] != u'0')
        return;
    FWriteFixed = Fixed[0];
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
    if (FFrac <= MaxScaledFrac) {
        FScale = double(Pow10[FFrac]);
        FWriteFixed = Fixed[size_t(FFrac)];
    }
}

// The digit path rounds the 18-digit decimal D of |Value| half up at the last
// place shown, i.e. writes floor(D * 10^Frac + 1/2). |D - |Value|| is at most
// half a unit in D's last digit, below |Value| * 2^-57. The exact scaled value
// X = |Value| * 10^Frac = P / 2^Shift is an integer fraction; where X lies
// farther than X * 2^-56 from the half-way point, D lands on the same side of
// it and floor(X + 1/2) is the same integer. Otherwise the digit path decides.
char* TQKNumberWriter::WriteByScaling(char* At, double Value) const
{
    if (FFrac > MaxScaledFrac || !std::isfinite(Value) || std::fabs(Value) >= FastLimit)
        return nullptr;
    const std::uint64_t Bits = std::bit_cast<std::uint64_t>(Value);
    const int BiasedExp = int((Bits >> 52) & 0x7FF);
    const std::uint64_t Mantissa = Bits & ((1ULL << 52) - 1);
    if (BiasedExp == 0 && Mantissa == 0)
        return WriteRounded(At, 0, false, FFrac);
    if (BiasedExp == 0)
        return nullptr; // subnormal
    const int Exp = BiasedExp - 1075;
    const int Shift = Exp < 0 ? -Exp : 0;
    if (Shift > MaxScaledShift)
        return nullptr;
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
        return nullptr;
    // Below 2^64: a larger Whole never clears the margin.
    return WriteRounded(At, std::uint64_t(Whole) + (TwiceRest >= One ? 1 : 0), Value < 0, FFrac);
}

bool TQKNumberWriter::AppendBy(char* (TQKNumberWriter::*Path)(char*, double) const, std::string& Out,
                               double Value) const
{
    char Buf[64];
    const char* End = (this->*Path)(Buf, Value);
    if (End)
        Out.append(static_cast<const char*>(Buf), End);
    return End != nullptr;
}

bool TQKNumberWriter::AppendByScaling(std::string& Out, double Value) const
{
    return AppendBy(&TQKNumberWriter::WriteByScaling, Out, Value);
}

// The product P = |Value| * 10^Frac in doubles with its rounding error E:
// P + E is the scaled value X exactly. Below 2^52 the distance of X from the
// half-way point comes out within 2^-53; where it still clears the scaled
// path's margin, the digit path would agree.
char* TQKNumberWriter::WriteByProduct(char* At, double Value) const
{
    if (!FWriteFixed || FFrac > MaxScaledFrac)
        return nullptr;
    const double A = std::fabs(Value);
    const double Scale = FScale;
    const double P = A * Scale;
    if (!(P < 0x1p52))
        return nullptr;
    double E;
    if (FFrac <= MaxSplitFrac) {
        // Dekker's exact product without a fused multiply-add, which is a
        // library call on the base instruction set: A split into two halves
        // of 26 bits, each times Scale (at most 26 bits) exact.
        const double C = A * 134217729.0; // 2^27 + 1
        const double High = C - (C - A);
        const double Low = A - High;
        E = (High * Scale - P) + Low * Scale;
    } else {
        E = std::fma(A, Scale, -P);
    }
    const double Whole = std::floor(P);
    const double FromHalf = (P - Whole - 0.5) + E;
    if (std::fabs(FromHalf) <= (P + 1) * 0x1p-56 + 0x1p-52)
        return nullptr;
    return FWriteFixed(At, std::uint64_t(Whole) + (FromHalf > 0 ? 1 : 0), Value < 0);
}

bool TQKNumberWriter::AppendByProduct(std::string& Out, double Value) const
{
    return AppendBy(&TQKNumberWriter::WriteByProduct, Out, Value);
}

char* TQKNumberWriter::Write(char* At, double Value) const
{
    if (!FFast || !std::isfinite(Value) || std::fabs(Value) >= FastLimit)
        return nullptr;
    if (char* End = WriteByProduct(At, Value))
        return End;
    if (char* End = WriteByScaling(At, Value))
        return End;
    std::string S;
    AppendByDigits(S, Value);
    std::memcpy(At, S.data(), S.size());
    return At + S.size();
}

void TQKNumberWriter::Append(std::string& Out, double Value) const
{
    if (!AppendBy(&TQKNumberWriter::Write, Out, Value))
        Out += FormatFloatDot(FFormat, Value).toStdString();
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

char* WriteTimeOfDay(char* At, TDateTime DT)
{
    // Rounded to the millisecond before splitting, as the date-time helpers
    // do: nearbyint's ties to even, here without its library call. The
    // milliseconds stay below 2^52, where adding and taking away 2^52 rounds
    // to an integer; the sign goes first, which the rounding does not mind.
    if (!(DT >= MinDateTime && DT <= MaxDateTime))
        DT = 0;
    const double Abs = std::fabs(DT * MSecsPerDay);
    const qint64 MSecs = qint64((Abs + 0x1p52) - 0x1p52) % MSecsPerDay;
    const unsigned S = unsigned(MSecs / 1000);
    const unsigned H = S / 3600, M = S / 60 % 60, Sec = S % 60;
    At[0] = Pairs[2 * H];
    At[1] = Pairs[2 * H + 1];
    At[2] = ':';
    At[3] = Pairs[2 * M];
    At[4] = Pairs[2 * M + 1];
    At[5] = ':';
    At[6] = Pairs[2 * Sec];
    At[7] = Pairs[2 * Sec + 1];
    return At + 8;
}

void AppendTimeOfDay(std::string& Out, TDateTime DT)
{
    char Buf[8];
    Out.append(Buf, WriteTimeOfDay(Buf, DT));
}

char* WriteUnsigned(char* At, quint32 Value)
{
    return std::to_chars(At, At + 10, Value).ptr;
}

void AppendUnsigned(std::string& Out, quint32 Value)
{
    char Buf[10];
    Out.append(Buf, WriteUnsigned(Buf, Value));
}

void AppendText(std::string& Out, const QString& Text)
{
    const QByteArray B = Text.toLatin1();
    Out.append(B.constData(), size_t(B.size()));
}
