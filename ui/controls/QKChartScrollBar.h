#pragma once
// What the chart needs of a scroll bar. Positions, ranges and pages are 64-bit,
// so a time bar can count the milliseconds of logs longer than 24.8 days.

#include <QtGlobal>
#include <functional>

class QWidget;

enum TScrollCode {
    scLineUp,
    scLineDown,
    scPageUp,
    scPageDown,
    scPosition,
    scTrack,
    scTop,
    scBottom,
    scEndScroll
};

class TQKChartScrollBar
{
  public:
    virtual ~TQKChartScrollBar() = default;
    virtual qint64 Min() const = 0;
    virtual qint64 Max() const = 0;
    virtual qint64 PageSize() const = 0;
    virtual qint64 Position() const = 0;
    // A maximum below the minimum or the page is raised to them; the position is clamped.
    virtual void SetMin(qint64 Value) = 0;
    virtual void SetMax(qint64 Value) = 0;
    // A page above the maximum is ignored; a page equal to it is accepted.
    virtual void SetPageSize(qint64 Value) = 0;
    virtual void SetPosition(qint64 Value) = 0;
    virtual void SetSmallChange(qint64 Value) = 0;
    virtual void SetLargeChange(qint64 Value) = 0;
    // The bar's control, for the views to place (null for bars without one).
    virtual QWidget* Widget() { return nullptr; }

    // Before the bar takes a position the operator asked for; the handler may change ScrollPos.
    std::function<void(TQKChartScrollBar* Sender, TScrollCode ScrollCode, qint64& ScrollPos)> OnScroll;
};
