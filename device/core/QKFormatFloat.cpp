// Number formatting that never looks at the locale: "." is the decimal point
// and "," the thousands separator, in files, reports and displays alike.

#include "core/QKFunctions.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <vector>

namespace {

constexpr int MaxPatternLength = 224;
constexpr int PatternDigits = 18; // digits of the value the pattern formatter works with
constexpr int GeneralDigits = 15; // significant digits of the general format
constexpr int MaxFixedIntDigits = 18;
constexpr int MaxExponentDigits = 4;
constexpr int MaxSections = 3;
constexpr int GeneralMinExponent = -3; // below 0.0001 the general format turns scientific

// A non-negative decimal number: 0.Digits x 10^Point. No leading zeros in
// Digits; empty Digits is zero.
struct TDecimal
{
    std::string Digits;
    int Point = 0;

    bool IsZero() const { return Digits.empty(); }
    char DigitAt(int Index) const
    {
        return Index >= 0 && Index < static_cast<int>(Digits.size()) ? Digits[static_cast<size_t>(Index)]
                                                                     : '0';
    }
};

void StripTrailingZeros(TDecimal& D)
{
    while (!D.Digits.empty() && D.Digits.back() == '0')
        D.Digits.pop_back();
    if (D.Digits.empty())
        D.Point = 0;
}

// |Value| with the given number of significant digits, correctly rounded.
TDecimal ToDecimal(double Value, int Significant)
{
    char Buffer[64];
    const auto R = std::to_chars(Buffer, Buffer + sizeof(Buffer), std::fabs(Value),
                                 std::chars_format::scientific, Significant - 1);
    const std::string Text(Buffer, R.ptr);
    const size_t E = Text.find('e');
    TDecimal D;
    for (size_t I = 0; I < E; ++I)
        if (Text[I] >= '0' && Text[I] <= '9')
            D.Digits += Text[I];
    D.Point = std::stoi(Text.substr(E + 1)) + 1;
    if (D.Digits.find_first_not_of('0') == std::string::npos)
        D.Digits.clear();
    StripTrailingZeros(D);
    return D;
}

// Keeps the first Keep digits, rounding half away from zero.
void RoundDigits(TDecimal& D, int Keep)
{
    if (Keep >= static_cast<int>(D.Digits.size()))
        return;
    if (Keep < 0) {
        D = TDecimal();
        return;
    }
    const bool Up = D.Digits[static_cast<size_t>(Keep)] >= '5';
    D.Digits.resize(static_cast<size_t>(Keep));
    if (Up) {
        int I = Keep - 1;
        while (I >= 0 && D.Digits[static_cast<size_t>(I)] == '9')
            D.Digits[static_cast<size_t>(I--)] = '0';
        if (I >= 0) {
            ++D.Digits[static_cast<size_t>(I)];
        } else {
            D.Digits.insert(D.Digits.begin(), '1');
            ++D.Point;
        }
    }
    StripTrailingZeros(D);
}

// --- general format ---

QString GeneralFormat(double Value)
{
    if (std::isnan(Value))
        return QStringLiteral("NAN");
    if (std::isinf(Value))
        return Value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    const TDecimal D = ToDecimal(Value, GeneralDigits);
    if (D.IsZero())
        return QStringLiteral("0");
    std::string Out = Value < 0 ? "-" : "";
    const int Count = static_cast<int>(D.Digits.size());
    if (D.Point > GeneralDigits || D.Point < GeneralMinExponent) {
        Out += D.Digits[0];
        if (Count > 1)
            Out.append(".").append(D.Digits, 1, std::string::npos);
        Out.append("E").append(std::to_string(D.Point - 1));
    } else if (D.Point <= 0) {
        Out.append("0.").append(static_cast<size_t>(-D.Point), '0').append(D.Digits);
    } else {
        for (int I = 0; I < std::max(Count, D.Point); ++I) {
            if (I == D.Point)
                Out += '.';
            Out += D.DigitAt(I);
        }
    }
    return QString::fromLatin1(Out.data(), static_cast<qsizetype>(Out.size()));
}

// --- pattern sections ---

enum class TTokenKind { Digit, Point, Exponent, Literal };

struct TToken
{
    TTokenKind Kind;
    bool Zero = false;     // Digit: '0' rather than '#'
    bool Fraction = false; // Digit: after the decimal point
    QChar ExpChar;         // Exponent: 'E' or 'e'
    bool ExpPlus = false;  // Exponent: "+" shows the sign of positive exponents
    int ExpDigits = 0;     // Exponent: minimum digits
    QString Text;          // Literal
};

struct TSection
{
    std::vector<TToken> Tokens;
    bool Thousands = false;
    bool Scientific = false;
    int IntPlaces = 0;
    int IntMin = 0; // integer digits always shown (from the first '0')
    int FracPlaces = 0;
    int FracMin = 0; // fraction digits always shown (up to the last '0')
};

// Splits at ";" outside quotes; at most three sections are used.
std::vector<QString> SplitSections(const QString& Format)
{
    std::vector<QString> Sections(1);
    QChar Quote;
    for (const QChar C : Format) {
        if (!Quote.isNull()) {
            if (C == Quote)
                Quote = QChar();
        } else if (C == QLatin1Char('\'') || C == QLatin1Char('"')) {
            Quote = C;
        } else if (C == QLatin1Char(';')) {
            if (static_cast<int>(Sections.size()) == MaxSections)
                break;
            Sections.emplace_back();
            continue;
        }
        Sections.back() += C;
    }
    return Sections;
}

void AddLiteral(TSection& S, const QString& Text)
{
    if (!S.Tokens.empty() && S.Tokens.back().Kind == TTokenKind::Literal)
        S.Tokens.back().Text += Text;
    else
        S.Tokens.push_back(TToken{TTokenKind::Literal, false, false, QChar(), false, 0, Text});
}

TSection ParseSection(const QString& Pattern)
{
    TSection S;
    bool SeenPoint = false;
    int FirstIntZero = -1;
    const qsizetype N = Pattern.size();
    for (qsizetype I = 0; I < N; ++I) {
        const QChar C = Pattern[I];
        if ((C == QLatin1Char('0') || C == QLatin1Char('#')) && !S.Scientific) {
            const bool Zero = C == QLatin1Char('0');
            S.Tokens.push_back(TToken{TTokenKind::Digit, Zero, SeenPoint, QChar(), false, 0, {}});
            if (SeenPoint) {
                ++S.FracPlaces;
                if (Zero)
                    S.FracMin = S.FracPlaces;
            } else {
                if (Zero && FirstIntZero < 0)
                    FirstIntZero = S.IntPlaces;
                ++S.IntPlaces;
            }
        } else if (C == QLatin1Char('.') && !SeenPoint && !S.Scientific) {
            SeenPoint = true;
            S.Tokens.push_back(TToken{TTokenKind::Point, false, false, QChar(), false, 0, {}});
        } else if (C == QLatin1Char(',')) {
            S.Thousands = true;
        } else if ((C == QLatin1Char('E') || C == QLatin1Char('e')) && !S.Scientific && I + 1 < N &&
                   (Pattern[I + 1] == QLatin1Char('+') || Pattern[I + 1] == QLatin1Char('-'))) {
            S.Scientific = true;
            TToken T{TTokenKind::Exponent, false, false, C, Pattern[I + 1] == QLatin1Char('+'), 0, {}};
            I += 1;
            while (I + 1 < N && Pattern[I + 1] == QLatin1Char('0')) {
                T.ExpDigits = std::min(T.ExpDigits + 1, MaxExponentDigits);
                ++I;
            }
            S.Tokens.push_back(T);
        } else if (C == QLatin1Char('\'') || C == QLatin1Char('"')) {
            const qsizetype End = Pattern.indexOf(C, I + 1);
            const qsizetype Stop = End < 0 ? N : End;
            AddLiteral(S, Pattern.mid(I + 1, Stop - I - 1));
            I = Stop;
        } else {
            AddLiteral(S, QString(C));
        }
    }
    S.IntMin = FirstIntZero < 0 ? 0 : S.IntPlaces - FirstIntZero;
    return S;
}

// The digits a section shows, ready to be laid into its placeholders.
struct TLayout
{
    std::string Int;  // integer digits (already padded to the minimum)
    std::string Frac; // fraction digits (trailing zeros above the minimum dropped)
    int Exponent = 0;
    int ValueIntDigits = 0; // integer digits of the rounded value itself
    bool Zero = true;
};

TLayout LayoutFixed(const TSection& S, double Value)
{
    TDecimal D = ToDecimal(Value, PatternDigits);
    RoundDigits(D, D.Point + S.FracPlaces);
    TLayout L;
    L.Zero = D.IsZero();
    L.ValueIntDigits = std::max(D.Point, 0);
    if (L.ValueIntDigits > MaxFixedIntDigits)
        return L;
    for (int I = 0; I < D.Point; ++I)
        L.Int += D.DigitAt(I);
    for (int I = 0; I < S.FracPlaces; ++I)
        L.Frac += D.DigitAt(D.Point + I);
    return L;
}

TLayout LayoutScientific(const TSection& S, double Value)
{
    TDecimal D = ToDecimal(Value, PatternDigits);
    RoundDigits(D, std::max(S.IntPlaces + S.FracPlaces, 1));
    TLayout L;
    L.Zero = D.IsZero();
    L.Exponent = L.Zero ? 0 : D.Point - S.IntPlaces;
    for (int I = 0; I < S.IntPlaces; ++I)
        L.Int += D.DigitAt(I);
    for (int I = 0; I < S.FracPlaces; ++I)
        L.Frac += D.DigitAt(S.IntPlaces + I);
    const size_t FirstNonZero = L.Int.find_first_not_of('0');
    L.Int.erase(0, FirstNonZero == std::string::npos ? L.Int.size() : FirstNonZero);
    // Zero keeps one digit before its exponent: "0E+0", never a bare "E+0".
    if (L.Zero && L.Int.empty() && S.IntPlaces > 0)
        L.Int.assign(1, '0');
    return L;
}

void FinishLayout(const TSection& S, TLayout& L)
{
    if (static_cast<int>(L.Int.size()) < S.IntMin)
        L.Int.insert(0, static_cast<size_t>(S.IntMin) - L.Int.size(), '0');
    while (static_cast<int>(L.Frac.size()) > S.FracMin && L.Frac.back() == '0')
        L.Frac.pop_back();
}

class TSectionWriter
{
  public:
    TSectionWriter(const TSection& S, const TLayout& L) : S(S), L(L) {}

    QString Write(bool Negative)
    {
        if (Negative)
            Out += QLatin1Char('-');
        int IntIndex = 0;
        for (const TToken& T : S.Tokens) {
            switch (T.Kind) {
            case TTokenKind::Digit:
                if (T.Fraction)
                    FractionDigit();
                else
                    IntegerPlace(IntIndex++);
                break;
            case TTokenKind::Point:
                FlushIntegerWithoutPlaces();
                if (!L.Frac.empty())
                    Out += QLatin1Char('.');
                break;
            case TTokenKind::Exponent:
                FlushIntegerWithoutPlaces();
                Exponent(T);
                break;
            case TTokenKind::Literal:
                Out += T.Text;
                break;
            }
        }
        return Out;
    }

  private:
    void IntegerDigit(int Index)
    {
        const int Count = static_cast<int>(L.Int.size());
        Out += QLatin1Char(L.Int[static_cast<size_t>(Index)]);
        const int Left = Count - 1 - Index;
        if (S.Thousands && Left > 0 && Left % 3 == 0)
            Out += QLatin1Char(',');
    }

    // Placeholders are right-aligned to the digits; the first one also takes
    // every digit that has no placeholder of its own.
    void IntegerPlace(int Place)
    {
        const int Count = static_cast<int>(L.Int.size());
        const int Last = Place + Count - S.IntPlaces;
        const int First = Place == 0 ? 0 : Last;
        for (int I = std::max(First, 0); I <= Last; ++I)
            IntegerDigit(I);
        IntDone = true;
    }

    // A pattern without integer places (".00") still shows the integer digits
    // before its point; a pattern without any places is plain text.
    void FlushIntegerWithoutPlaces()
    {
        if (IntDone)
            return;
        IntDone = true;
        if (S.IntPlaces == 0)
            for (int I = 0; I < static_cast<int>(L.Int.size()); ++I)
                IntegerDigit(I);
    }

    void FractionDigit()
    {
        if (FracIndex < static_cast<int>(L.Frac.size()))
            Out += QLatin1Char(L.Frac[static_cast<size_t>(FracIndex)]);
        ++FracIndex;
    }

    void Exponent(const TToken& T)
    {
        Out += T.ExpChar;
        if (L.Exponent < 0)
            Out += QLatin1Char('-');
        else if (T.ExpPlus)
            Out += QLatin1Char('+');
        Out += QString::number(std::abs(L.Exponent)).rightJustified(T.ExpDigits, QLatin1Char('0'));
    }

    const TSection& S;
    const TLayout& L;
    QString Out;
    int FracIndex = 0;
    bool IntDone = false;
};

TLayout Layout(const TSection& S, double Value)
{
    TLayout L = S.Scientific ? LayoutScientific(S, Value) : LayoutFixed(S, Value);
    FinishLayout(S, L);
    return L;
}

} // namespace

QString FloatToStr(double Value)
{
    return GeneralFormat(Value);
}

QString FormatFixedDot(double Value, int Decimals)
{
    // Up to 308 integer digits and the fraction; to_chars never reads the locale.
    char Buffer[400];
    const auto R = std::to_chars(Buffer, Buffer + sizeof(Buffer), Value, std::chars_format::fixed,
                                 std::clamp(Decimals, 0, 60));
    if (R.ec != std::errc())
        return GeneralFormat(Value);
    return QString::fromLatin1(Buffer, static_cast<qsizetype>(R.ptr - Buffer));
}

QString FormatFloatDot(const QString& Format, double Value)
{
    if (Format.size() > MaxPatternLength)
        return QString();
    if (Format.isEmpty() || !std::isfinite(Value))
        return GeneralFormat(Value);

    const std::vector<QString> Sections = SplitSections(Format);
    auto SectionOrFirst = [&Sections](size_t Index) -> const QString& {
        return Index < Sections.size() && !Sections[Index].isEmpty() ? Sections[Index] : Sections[0];
    };
    const size_t Wanted = Value > 0 ? 0 : (Value < 0 ? 1 : 2);
    const QString* Pattern = &SectionOrFirst(Wanted);
    bool SignByMinus = Value < 0 && Pattern == &Sections[0];

    TSection S = ParseSection(*Pattern);
    TLayout L = Layout(S, Value);
    // A value that rounds to zero is shown by the zero section when there is one.
    if (L.Zero && Wanted != 2 && Sections.size() > 2 && !Sections[2].isEmpty()) {
        Pattern = &Sections[2];
        S = ParseSection(*Pattern);
        L = Layout(S, 0.0);
    }
    if (L.Zero)
        SignByMinus = false;
    if (Pattern->isEmpty())
        return GeneralFormat(Value);
    if (!S.Scientific && L.ValueIntDigits > MaxFixedIntDigits)
        return GeneralFormat(Value);
    return TSectionWriter(S, L).Write(SignByMinus);
}
