#include "controls/QKScrollSliderMap.h"

#include <limits>

TQKScrollSliderMap TQKScrollSliderMap::For(qint64 AMin, qint64 AMax, qint64 APageSize)
{
    TQKScrollSliderMap M;
    M.Min = AMin;
    M.Max = qMax(AMin, AMax);
    // The span in unsigned arithmetic, so even the widest range cannot overflow.
    const quint64 Span = static_cast<quint64>(M.Max) - static_cast<quint64>(M.Min);
    const quint64 Limit = static_cast<quint64>(kMaxSliderSpan);
    M.Scale = Span <= Limit ? 1 : static_cast<qint64>(Span / Limit + (Span % Limit != 0 ? 1 : 0));
    const quint64 Page = APageSize > 0 ? static_cast<quint64>(APageSize) : 0;
    // As with the platform's bars, the thumb of a page p ends at Max when it starts at Max - p + 1.
    const quint64 ThumbSpan = Page > 1 ? (Span > Page - 1 ? Span - (Page - 1) : 0) : Span;
    M.Maximum = static_cast<int>(ThumbSpan / static_cast<quint64>(M.Scale));
    M.Last = static_cast<qint64>(static_cast<quint64>(M.Min) + ThumbSpan);
    M.Page = static_cast<int>(qMin<quint64>(Page / static_cast<quint64>(M.Scale), Limit));
    return M;
}

int TQKScrollSliderMap::ToSlider(qint64 Position) const
{
    const qint64 P = qBound(Min, Position, Max);
    const quint64 Offset = static_cast<quint64>(P) - static_cast<quint64>(Min);
    return static_cast<int>(
        qMin<quint64>(Offset / static_cast<quint64>(Scale), static_cast<quint64>(Maximum)));
}

qint64 TQKScrollSliderMap::FromSlider(int Value) const
{
    if (Value >= Maximum)
        return Last;
    const quint64 Steps = static_cast<quint64>(qMax(0, Value));
    const quint64 Offset = Steps * static_cast<quint64>(Scale);
    const quint64 Room = static_cast<quint64>(Last) - static_cast<quint64>(Min);
    return static_cast<qint64>(static_cast<quint64>(Min) + qMin(Offset, Room));
}
