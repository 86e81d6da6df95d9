// Date-time values: days since 1899-12-30 as a double, the fraction being the
// time of day. Before 1899-12-30 the integer part counts back and the fraction
// is still the time of day (-1.25 is 1899-12-29 06:00).

#include "core/QKFunctions.h"

#include <QDateTime>
#include <cmath>

namespace {

constexpr qint64 MSecsPerDay = 86400000;
constexpr int MinYear = 1;
constexpr int MaxYear = 9999;
// 0001-01-01 and 9999-12-31 as day numbers; anything outside decodes as 0.
constexpr double MinDateTime = -693593.0;
constexpr double MaxDateTime = 2958466.0;

// Days from 1970-01-01 of a proleptic Gregorian date.
constexpr qint64 DaysFromCivil(qint64 Y, unsigned M, unsigned D)
{
    Y -= M <= 2;
    const qint64 Era = (Y >= 0 ? Y : Y - 399) / 400;
    const unsigned Yoe = static_cast<unsigned>(Y - Era * 400);
    const unsigned Doy = (153 * (M + (M > 2 ? -3 : 9)) + 2) / 5 + D - 1;
    const unsigned Doe = Yoe * 365 + Yoe / 4 - Yoe / 100 + Doy;
    return Era * 146097 + static_cast<qint64>(Doe) - 719468;
}

void CivilFromDays(qint64 Z, int& Year, int& Month, int& Day)
{
    Z += 719468;
    const qint64 Era = (Z >= 0 ? Z : Z - 146096) / 146097;
    const unsigned Doe = static_cast<unsigned>(Z - Era * 146097);
    const unsigned Yoe = (Doe - Doe / 1460 + Doe / 36524 - Doe / 146096) / 365;
    const unsigned Doy = Doe - (365 * Yoe + Yoe / 4 - Yoe / 100);
    const unsigned Mp = (5 * Doy + 2) / 153;
    Day = static_cast<int>(Doy - (153 * Mp + 2) / 5 + 1);
    Month = static_cast<int>(Mp < 10 ? Mp + 3 : Mp - 9);
    Year = static_cast<int>(static_cast<qint64>(Yoe) + Era * 400 + (Month <= 2));
}

// constexpr, so that tables built at load time in other files encode correctly.
constexpr qint64 EpochDays = DaysFromCivil(1899, 12, 30);

bool IsLeapYear(int Year)
{
    return (Year % 4 == 0 && Year % 100 != 0) || Year % 400 == 0;
}

int DaysInMonth(int Year, int Month)
{
    static const int Days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return Month == 2 && IsLeapYear(Year) ? 29 : Days[Month - 1];
}

// Rounds to the millisecond first, then splits into day and time of day, so
// that a value a hair below a whole second still shows that second.
void SplitDateTime(TDateTime DT, qint64& Days, qint64& MSecOfDay)
{
    if (!(DT >= MinDateTime && DT <= MaxDateTime))
        DT = 0;
    const qint64 MSecs = static_cast<qint64>(std::nearbyint(DT * MSecsPerDay));
    Days = MSecs / MSecsPerDay;
    MSecOfDay = (MSecs < 0 ? -MSecs : MSecs) % MSecsPerDay;
}

struct TDateTimeFields
{
    int Year, Month, Day, Hour, Min, Sec, MSec;
};

TDateTimeFields DecodeAll(TDateTime DT)
{
    TDateTimeFields F{};
    DecodeDate(DT, F.Year, F.Month, F.Day);
    DecodeTime(DT, F.Hour, F.Min, F.Sec, F.MSec);
    return F;
}

QString Padded(int Value, int Width)
{
    return QString::number(Value).rightJustified(Width, QLatin1Char('0'));
}

// The pattern tokens, longest first so "yyyy" wins over "yy".
struct TDateToken
{
    const char* Text;
    QString (*Render)(const TDateTimeFields&);
};

const TDateToken DateTokens[] = {
    {"yyyy", [](const TDateTimeFields& F) { return Padded(F.Year, 4); }},
    {"zzz", [](const TDateTimeFields& F) { return Padded(F.MSec, 3); }},
    {"yy", [](const TDateTimeFields& F) { return Padded(F.Year % 100, 2); }},
    {"mm", [](const TDateTimeFields& F) { return Padded(F.Month, 2); }},
    {"dd", [](const TDateTimeFields& F) { return Padded(F.Day, 2); }},
    {"hh", [](const TDateTimeFields& F) { return Padded(F.Hour, 2); }},
    {"nn", [](const TDateTimeFields& F) { return Padded(F.Min, 2); }},
    {"ss", [](const TDateTimeFields& F) { return Padded(F.Sec, 2); }},
};

} // namespace

bool TryEncodeDate(int Year, int Month, int Day, TDateTime& Result)
{
    if (!(Year >= MinYear && Year <= MaxYear && Month >= 1 && Month <= 12))
        return false;
    if (!(Day >= 1 && Day <= DaysInMonth(Year, Month)))
        return false;
    Result = static_cast<double>(
        DaysFromCivil(Year, static_cast<unsigned>(Month), static_cast<unsigned>(Day)) - EpochDays);
    return true;
}

bool TryEncodeTime(int Hour, int Min, int Sec, int MSec, TDateTime& Result)
{
    if (!(Hour >= 0 && Hour < 24 && Min >= 0 && Min < 60 && Sec >= 0 && Sec < 60 && MSec >= 0 && MSec < 1000))
        return false;
    const qint64 MSecs = ((static_cast<qint64>(Hour) * 60 + Min) * 60 + Sec) * 1000 + MSec;
    Result = static_cast<double>(MSecs) / MSecsPerDay;
    return true;
}

TDateTime EncodeDate(int Year, int Month, int Day)
{
    TDateTime Result = 0;
    return TryEncodeDate(Year, Month, Day, Result) ? Result : 0;
}

TDateTime EncodeTime(int Hour, int Min, int Sec, int MSec)
{
    TDateTime Result = 0;
    return TryEncodeTime(Hour, Min, Sec, MSec, Result) ? Result : 0;
}

TDateTime ComposeDateTime(TDateTime Date, TDateTime Time)
{
    // Before the epoch the fraction still counts forward within the day.
    return Date < 0 ? Date - Time : Date + Time;
}

void DecodeDate(TDateTime DT, int& Year, int& Month, int& Day)
{
    qint64 Days = 0, MSecOfDay = 0;
    SplitDateTime(DT, Days, MSecOfDay);
    CivilFromDays(Days + EpochDays, Year, Month, Day);
}

void DecodeTime(TDateTime DT, int& Hour, int& Min, int& Sec, int& MSec)
{
    qint64 Days = 0, MSecOfDay = 0;
    SplitDateTime(DT, Days, MSecOfDay);
    MSec = static_cast<int>(MSecOfDay % 1000);
    Sec = static_cast<int>(MSecOfDay / 1000 % 60);
    Min = static_cast<int>(MSecOfDay / 60000 % 60);
    Hour = static_cast<int>(MSecOfDay / 3600000);
}

// Tokens as listed above; text in single or double quotes is copied as it
// stands; "mm" right after an hour (separators between allowed) is the
// minute, as in "hh:mm:ss:zzz"; any other character is literal.
QString FormatDateTime(const QString& Format, TDateTime DT)
{
    const TDateTimeFields F = DecodeAll(DT);
    const QLatin1StringView Month("mm");
    const QLatin1StringView Hour("hh");
    QString Result;
    Result.reserve(Format.size() + 8);
    bool AfterHour = false;
    qsizetype I = 0;
    while (I < Format.size()) {
        const QChar C = Format[I];
        if (C == QLatin1Char('"') || C == QLatin1Char('\'')) {
            const qsizetype End = Format.indexOf(C, I + 1);
            const qsizetype Stop = End < 0 ? Format.size() : End;
            Result += QStringView(Format).mid(I + 1, Stop - I - 1);
            I = Stop + 1;
            continue;
        }
        const QStringView Rest = QStringView(Format).mid(I);
        const TDateToken* Found = nullptr;
        for (const TDateToken& Token : DateTokens)
            if (Rest.startsWith(QLatin1StringView(Token.Text), Qt::CaseInsensitive)) {
                Found = &Token;
                break;
            }
        if (!Found) {
            Result += C;
            ++I;
            continue;
        }
        const QLatin1StringView Text(Found->Text);
        if (AfterHour && Text == Month)
            Result += Padded(F.Min, 2);
        else
            Result += Found->Render(F);
        AfterHour = Text == Hour;
        I += Text.size();
    }
    return Result;
}

TDateTime QDateTimeToDateTime(const QDateTime& DT)
{
    if (!DT.isValid())
        return 0;
    const QDate D = DT.date();
    const QTime T = DT.time();
    return ComposeDateTime(EncodeDate(D.year(), D.month(), D.day()),
                           EncodeTime(T.hour(), T.minute(), T.second(), T.msec()));
}

QDateTime DateTimeToQDateTime(TDateTime DT)
{
    const TDateTimeFields F = DecodeAll(DT);
    return QDateTime(QDate(F.Year, F.Month, F.Day), QTime(F.Hour, F.Min, F.Sec, F.MSec));
}

TDateTime NowDateTime()
{
    return QDateTimeToDateTime(QDateTime::currentDateTime());
}

TDateTime NowSeconds()
{
    QDateTime Now = QDateTime::currentDateTime();
    Now.setTime(QTime(Now.time().hour(), Now.time().minute(), Now.time().second()));
    return QDateTimeToDateTime(Now);
}
