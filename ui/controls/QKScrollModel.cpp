#include "controls/QKScrollModel.h"

#include <limits>

namespace {

qint64 SaturatedAdd(qint64 A, qint64 B)
{
    qint64 R = 0;
    if (__builtin_add_overflow(A, B, &R))
        return B > 0 ? std::numeric_limits<qint64>::max() : std::numeric_limits<qint64>::min();
    return R;
}

qint64 SaturatedMul(qint64 A, qint64 B)
{
    qint64 R = 0;
    if (__builtin_mul_overflow(A, B, &R))
        return (A > 0) == (B > 0) ? std::numeric_limits<qint64>::max() : std::numeric_limits<qint64>::min();
    return R;
}

} // namespace

bool TQKScrollModel::SetParams(qint64 APosition, qint64 AMin, qint64 AMax)
{
    if (AMax < AMin || AMax < FPageSize) {
        FLastError = kScrollRangeErrorText;
        return false;
    }
    FLastError.clear();
    const qint64 NewPosition = qBound(AMin, APosition, AMax);
    const bool RangeChanged = AMin != FMin || AMax != FMax;
    FMin = AMin;
    FMax = AMax;
    if (RangeChanged && OnRangeChanged)
        OnRangeChanged();
    if (NewPosition != FPosition) {
        FPosition = NewPosition;
        if (OnChange)
            OnChange();
    }
    return true;
}

void TQKScrollModel::SetPageSize(qint64 V)
{
    if (V == FPageSize || V > FMax)
        return;
    FPageSize = V;
    if (OnRangeChanged)
        OnRangeChanged();
}

void TQKScrollModel::SetKind(TScrollBarKind V)
{
    if (V == FKind)
        return;
    FKind = V;
    SetParams(FPosition, FMin, FMax);
}

int TQKScrollModel::StepFactor() const
{
    return FRightToLeft && FKind == TScrollBarKind::sbHorizontal ? -1 : 1;
}

qint64 TQKScrollModel::Mirrored(qint64 Pos) const
{
    if (StepFactor() > 0)
        return Pos;
    // Min + Max - Pos, so a range that does not start at 0 mirrors onto itself.
    // Min + Max - Pos lies in [Min, Max]; unsigned arithmetic gets there
    // without overflowing on the way.
    const quint64 Sum = static_cast<quint64>(FMin) + static_cast<quint64>(FMax) -
                        static_cast<quint64>(qBound(FMin, Pos, FMax));
    return static_cast<qint64>(Sum);
}

void TQKScrollModel::Scroll(TScrollCode Code, qint64 TrackPos)
{
    qint64 Pos = FPosition;
    switch (Code) {
    case TScrollCode::scLineUp:
        Pos = SaturatedAdd(Pos, SaturatedMul(FSmallChange, -StepFactor()));
        break;
    case TScrollCode::scLineDown:
        Pos = SaturatedAdd(Pos, SaturatedMul(FSmallChange, StepFactor()));
        break;
    case TScrollCode::scPageUp:
        Pos = SaturatedAdd(Pos, SaturatedMul(FLargeChange, -StepFactor()));
        break;
    case TScrollCode::scPageDown:
        Pos = SaturatedAdd(Pos, SaturatedMul(FLargeChange, StepFactor()));
        break;
    case TScrollCode::scTop:
        Pos = FMin;
        break;
    case TScrollCode::scBottom:
        Pos = FMax;
        break;
    case TScrollCode::scPosition:
    case TScrollCode::scTrack:
        Pos = Mirrored(TrackPos);
        break;
    case TScrollCode::scEndScroll:
        break;
    }
    Pos = Clamped(Pos);
    if (OnScroll)
        OnScroll(Code, Pos);
    SetParams(Pos, FMin, FMax);
}
