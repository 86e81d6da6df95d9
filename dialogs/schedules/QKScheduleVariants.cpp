/*
 * Looks up the fixed differences between dialog types and words their row captions and states.
 * Each family has its own table keyed by the type number, and a type outside it yields null, which
 * callers must handle. The wording functions depend on their arguments alone.
 */
#include "schedules/QKScheduleVariants.h"

namespace {

const TRealTimeVariant RealTimeVariants[] = {
    {119, false, false, swNetsCapital, ""},
    {120, false, true, swNetsCapital, "End"},
    {121, true, false, swBottles, ""},
    {122, true, true, swNets, "End "},
};

const TPressureVariant PressureVariants[] = {
    {125, false, false, false, false, false, false}, {126, false, true, false, false, false, false},
    {127, true, false, true, false, false, false},   {166, true, false, true, true, false, false},
    {163, false, false, false, false, true, false},  {165, false, true, false, false, true, false},
    {169, true, false, false, false, true, true},
};

const TIntervalVariant IntervalVariants[] = {
    {149, false, true, swNets, 1499},
    {150, true, false, swNets, 1509},
    {167, true, true, swBottles, 1499},
    {184, false, false, swNets, 1499},
};

// The result points into a static table: it stays valid for the whole run and nobody frees it.
template <class T, size_t N> const T* Find(const T (&Table)[N], quint16 Type)
{
    for (const T& V : Table)
        if (V.Type == Type)
            return &V;
    return nullptr;
}

} // namespace

const TRealTimeVariant* RealTimeVariant(quint16 Type)
{
    return Find(RealTimeVariants, Type);
}

const TPressureVariant* PressureVariant(quint16 Type)
{
    return Find(PressureVariants, Type);
}

const TIntervalVariant* IntervalVariant(quint16 Type)
{
    return Find(IntervalVariants, Type);
}

QString RowCaption(bool Bottles, int Row)
{
    return (Bottles ? QStringLiteral("Bottle ") : QStringLiteral("Net ")) + QString::number(Row);
}

// At position 3, bottle rows 1 to 3 read "closed" and row 4 "open"; net rows 1 and 2 read "done",
// row 3 "active" and row 4 "waiting".
QString StateWord(TQKStateWords Words, int Row, int Position)
{
    if (Words == swBottles)
        return Row <= Position ? QStringLiteral("closed") : QStringLiteral("open");
    if (Row < Position)
        return QStringLiteral("done");
    if (Row == Position)
        return Words == swNetsCapital ? QStringLiteral("Active") : QStringLiteral("active");
    return QStringLiteral("waiting");
}
