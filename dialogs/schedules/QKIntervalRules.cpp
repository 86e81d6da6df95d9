#include "schedules/QKIntervalRules.h"

#include "comp/QKBusyGuard.h"
#include "comp/QKCommandCodes.h"
#include "schedules/QKScheduleText.h"

namespace {
// The hours start after the echoed index.
constexpr int EntryPos = ReplyArgPos;
} // namespace

TQKIntervalRules::TQKIntervalRules(TQKDevComp& Comp, const TIntervalVariant& V, int Rows)
    : TQKScheduleRules(Comp), Variant(V), RowCount(Rows)
{
}

void TQKIntervalRules::QueryAllPositions()
{
    TQKBusyGuard Sequence(Device());
    Intervals.Clear();
    for (int I = 0; I < RowCount; ++I) {
        if (ReadParameter(quint8(I)))
            Intervals.AddFromBytes(Device().LastReply(), EntryPos);
        else
            Intervals.AddUnread();
    }
    if (Intervals.Validate())
        return;
    // An entry was 0:00 and became 0:01.
    if (Intervals.AllRead())
        SendToUU();
    else
        SendChecked();
}

bool TQKIntervalRules::SetTyped(int I, quint16 Hours, quint8 Minutes)
{
    if (I < 0 || I >= Intervals.Count() || !Intervals.GetItem(I).Read)
        return false;
    Intervals.GetItem(I) = TQKIntervalList::Capped(Hours, Minutes, Variant.HoursCap);
    return true;
}

void TQKIntervalRules::CopyToFollowing(int I)
{
    if (I >= 0 && I < Intervals.Count())
        Intervals.CopyToFollowing(I);
}

bool TQKIntervalRules::SendChecked()
{
    for (int I = 0; I < Intervals.Count(); ++I) {
        if (!Intervals.GetItem(I).Read) {
            RefuseUnread(Describe(I));
            return false;
        }
    }
    return Intervals.Count() > 0 && SendToUU();
}

bool TQKIntervalRules::SendToUU()
{
    TQKBusyGuard Sequence(Device());
    int Accepted = 0, Failed = 0;
    for (int I = 0; I < Intervals.Count(); ++I)
        WriteParameter(quint8(I), TQKIntervalList::ToBytes(Intervals.GetItem(I))) ? ++Accepted : ++Failed;
    if (Accepted > 0)
        Comp.NotifyConfigurationChanged();
    if (Failed == 0)
        Information(ProgrammingSucceededText);
    return Failed == 0;
}

QString TQKIntervalRules::Caption(int Row) const
{
    return RowCaption(Variant.Bottles, Row);
}

bool TQKIntervalRules::HasState(int Row) const
{
    return Row >= 1 && (Row < RowCount || (Row == RowCount && Variant.StateOnlyRow));
}

QString TQKIntervalRules::State(int Row) const
{
    return HasState(Row) ? StateWord(Variant.States, Row, TripPosition()) : QString();
}

QString TQKIntervalRules::Text(int I) const
{
    if (I < 0 || I >= Intervals.Count())
        return QString();
    const TIntervalEntry& E = Intervals.GetItem(I);
    return E.Read ? HoursMinutesText(E.Hours, E.Minutes) : NotReadText;
}

QString TQKIntervalRules::Describe(int I) const
{
    return I == 0 ? QStringLiteral("The start interval") : Caption(I);
}

QString TQKIntervalRules::ScheduleData(const QString& VarName, int RowNo) const
{
    if (VarName == QLatin1String("Head1"))
        return QStringLiteral("No.");
    if (VarName == QLatin1String("Head2"))
        return QStringLiteral("Duration (hhhh:mm)");
    if (VarName == QLatin1String("CompName"))
        return QStringLiteral("Interval Programming");
    if (RowNo < 0 || RowNo >= RowCount)
        return QString();
    if (VarName == QLatin1String("Data1"))
        return RowNo == 0 ? QStringLiteral("Start interval:") : Caption(RowNo);
    if (VarName == QLatin1String("Data2"))
        return Text(RowNo);
    return QString();
}

QStringList TQKIntervalRules::ExportLines() const
{
    QStringList L{ExportHeader(QStringLiteral("Interval Programming")),
                  QStringLiteral("No.\tDuration (hhhh:mm)"), QStringLiteral("Start interval \t") + Text(0)};
    for (int K = 1; K < RowCount; ++K)
        L << Caption(K) + QLatin1Char('\t') + Text(K);
    return L;
}
