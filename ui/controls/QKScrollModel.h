#pragma once
// The arithmetic behind the scroll bar: range, page, position and what each
// scroll request does to the position. 64-bit throughout, because the chart
// scrolls in milliseconds over logs of many weeks.

#include "controls/QKChartScrollBar.h"

#include <QString>
#include <QtGlobal>
#include <functional>

enum class TScrollBarKind { sbHorizontal, sbVertical };

// TScrollCode: the scroll requests in the order the bar reports them.

inline const QString kScrollRangeErrorText = QStringLiteral("Scrollbar property out of range");

class TQKScrollModel
{
  public:
    // Called after the position changed (the bar's OnChange).
    std::function<void()> OnChange;
    // Called with the request and the clamped new position, which it may rewrite.
    std::function<void(TScrollCode Code, qint64& ScrollPos)> OnScroll;
    // Called after the range or the page size changed, for the window to follow.
    std::function<void()> OnRangeChanged;

    // Max below Min or below PageSize is refused (false, nothing changes);
    // else Position is clamped into [Min, Max].
    bool SetParams(qint64 APosition, qint64 AMin, qint64 AMax);
    bool SetPosition(qint64 V) { return SetParams(V, FMin, FMax); }
    bool SetMin(qint64 V) { return SetParams(FPosition, V, FMax); }
    bool SetMax(qint64 V) { return SetParams(FPosition, FMin, V); }
    // A page larger than Max is ignored (equal to Max is taken).
    void SetPageSize(qint64 V);
    void SetSmallChange(qint64 V) { FSmallChange = V; }
    void SetLargeChange(qint64 V) { FLargeChange = V; }
    // Re-applies the bounds when the kind changes.
    void SetKind(TScrollBarKind V);
    // Right-to-left reading mirrors a horizontal bar.
    void SetRightToLeft(bool V) { FRightToLeft = V; }

    qint64 Position() const { return FPosition; }
    qint64 Min() const { return FMin; }
    qint64 Max() const { return FMax; }
    qint64 PageSize() const { return FPageSize; }
    qint64 SmallChange() const { return FSmallChange; }
    qint64 LargeChange() const { return FLargeChange; }
    TScrollBarKind Kind() const { return FKind; }
    bool RightToLeft() const { return FRightToLeft; }
    // The error text of the last refused SetParams, empty after a taken one.
    const QString& LastError() const { return FLastError; }

    // +1, or -1 for a horizontal bar under right-to-left reading.
    int StepFactor() const;
    // The position as the window shows it (mirrored under right-to-left reading).
    qint64 WindowPosition() const { return Mirrored(FPosition); }
    // Handles one scroll request; TrackPos is the window's thumb position for
    // scPosition and scTrack.
    void Scroll(TScrollCode Code, qint64 TrackPos = 0);

  private:
    qint64 Mirrored(qint64 Pos) const;
    qint64 Clamped(qint64 Pos) const { return qBound(FMin, Pos, FMax); }

    qint64 FPosition = 0;
    qint64 FMin = 0;
    qint64 FMax = 100;
    qint64 FPageSize = 0;
    qint64 FSmallChange = 1;
    qint64 FLargeChange = 1;
    TScrollBarKind FKind = TScrollBarKind::sbHorizontal;
    bool FRightToLeft = false;
    QString FLastError;
};
