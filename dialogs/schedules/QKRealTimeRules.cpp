#include "schedules/QKRealTimeRules.h"

#include "comp/QKBusyGuard.h"
#include "comp/QKCommandCodes.h"
#include "schedules/QKScheduleText.h"

const QString EventExpiredText = QStringLiteral("Event already expired");

namespace {
// The value of the event read starts after the echoed index.
constexpr int EventValuePos = ReplyValuePos;
} // namespace

TQKRealTimeRules::TQKRealTimeRules(TQKDevComp& Comp, const TRealTimeVariant& V, int Rows)
    : TQKScheduleRules(Comp), Variant(V), RowCount(Rows)
{
}

void TQKRealTimeRules::QueryAllPositions()
{
    TQKBusyGuard Sequence(Device());
    Times.Clear();
    for (int I = 0; I < RowCount; ++I) {
        if (ReadParameter(quint8(I)))
            Times.AddFromBCD(Device().LastReply(), EventValuePos);
        else
            Times.AddUnread();
    }
    if (Times.Validate())
        return;
    // The instrument held an out-of-range or out-of-order schedule.
    if (const int Unread = FirstUnreadRow())
        RefuseUnread(Caption(Unread - 1));
    else
        SendToUU();
}

int TQKRealTimeRules::FirstUnreadRow() const
{
    for (int I = 0; I < Times.Count(); ++I)
        if (!Times.GetItem(I).Read)
            return I + 1;
    return 0;
}

bool TQKRealTimeRules::Expired() const
{
    return Times.Count() > 0 && MinutesToDateTime(Times.GetItem(0).Time) < Device().LastSampleTime();
}

bool TQKRealTimeRules::SendChecked()
{
    if (Times.Count() == 0)
        return false;
    if (const int Unread = FirstUnreadRow()) {
        RefuseUnread(Caption(Unread - 1));
        return false;
    }
    if (Expired()) {
        Error(EventExpiredText);
        return false;
    }
    return SendToUU();
}

bool TQKRealTimeRules::SendToUU()
{
    TQKBusyGuard Sequence(Device());
    int Accepted = 0, Failed = 0;
    for (int I = 0; I < Times.Count(); ++I) {
        const QByteArray Value = DateTimeToBcd7(MinutesToDateTime(Times.GetItem(I).Time));
        WriteParameter(quint8(I), Value) ? ++Accepted : ++Failed;
    }
    if (Accepted > 0)
        Comp.NotifyConfigurationChanged();
    if (Failed == 0)
        Information(ProgrammingSucceededText);
    return Failed == 0;
}

void TQKRealTimeRules::ChangeDate(int I, qint64 Day)
{
    if (I < 0 || I >= Times.Count())
        return;
    Times.MoveFrom(I, DayStart(Day) + MinuteOfDay(Times.GetItem(I).Time));
}

void TQKRealTimeRules::ChangeTime(int I, qint64 NewTime)
{
    if (I < 0 || I >= Times.Count() || !Times.GetItem(I).Read)
        return;
    // A time at or before the previous event's means the next day.
    for (int P = I - 1; P >= 0; --P) {
        if (!Times.GetItem(P).Read)
            continue;
        if (Times.GetItem(P).Time >= NewTime)
            NewTime += MinutesPerDay;
        break;
    }
    Times.MoveFrom(I, NewTime);
}

void TQKRealTimeRules::ChangeDuration(int I, qint64 Minutes)
{
    if (I < 0 || I + 1 >= Times.Count() || !Times.GetItem(I).Read)
        return;
    Times.MoveFrom(I + 1, Times.GetItem(I).Time + Minutes);
}

void TQKRealTimeRules::CopyStep(int I)
{
    if (I >= 0 && I < Times.Count())
        Times.ApplyStepFrom(I);
}

QString TQKRealTimeRules::Caption(int I) const
{
    return IsEndRow(I) ? QStringLiteral("End") : RowCaption(Variant.Bottles, I + 1);
}

bool TQKRealTimeRules::HasState(int I) const
{
    return !IsEndRow(I);
}

QString TQKRealTimeRules::State(int I) const
{
    return HasState(I) ? StateWord(Variant.States, I + 1, TripPosition()) : QString();
}

QString TQKRealTimeRules::ScheduleData(const QString& VarName, int RowNo) const
{
    if (VarName == QLatin1String("Head1"))
        return QStringLiteral("No.");
    if (VarName == QLatin1String("Head2"))
        return QStringLiteral("Date (MM-DD-YYYY)");
    if (VarName == QLatin1String("Head3"))
        return QStringLiteral("Time (hh:mm)");
    if (VarName == QLatin1String("Head4"))
        return QStringLiteral("Duration (hhhh.mm)");
    if (VarName == QLatin1String("CompName"))
        return QStringLiteral("Real-Time Programming");
    if (RowNo < 0 || RowNo >= Times.Count())
        return QString();
    const TRealTime& E = Times.GetItem(RowNo);
    if (VarName == QLatin1String("Data1"))
        return Caption(RowNo);
    if (!E.Read)
        return VarName == QLatin1String("Data2") ? NotReadText : QString();
    if (VarName == QLatin1String("Data2"))
        return FormatDateTime(QStringLiteral("mm-dd-yyyy"), MinutesToDateTime(E.Time));
    if (VarName == QLatin1String("Data3"))
        return FormatDateTime(QStringLiteral("hh:nn"), MinutesToDateTime(E.Time));
    if (VarName == QLatin1String("Data4"))
        return E.Step == 0 ? QString() : DurationText(E.Step);
    return QString();
}

QStringList TQKRealTimeRules::ExportLines() const
{
    QStringList L{ExportHeader(QStringLiteral("Real-Time Programming")),
                  QStringLiteral("No.\tDate\tTime\tDuration")};
    for (int I = 0; I < Times.Count(); ++I) {
        const TRealTime& E = Times.GetItem(I);
        const QString C = IsEndRow(I) ? QString::fromLatin1(Variant.EndExportCaption) : Caption(I);
        if (!E.Read) {
            L << C + QLatin1Char('\t') + NotReadText;
            continue;
        }
        const TDateTime T = MinutesToDateTime(E.Time);
        L << C + QLatin1Char('\t') + FormatDateTime(QStringLiteral("yyyy-mm-dd"), T) + QLatin1Char('\t') +
                 FormatDateTime(QStringLiteral("hh:nn:ss"), T) + QLatin1Char('\t') +
                 (E.Step == 0 ? QString() : DurationText(E.Step));
    }
    return L;
}
