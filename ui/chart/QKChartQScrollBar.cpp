/*
 * Holds a scroll bar's limits, page and position as 64-bit values and mirrors them, divided by
 * Unit, into an int-based control. Setters adjust the stored values and call Apply to refresh the
 * control. An operator action goes the other way: CodeOf names it, TargetOf computes the new
 * position, and Scroll clamps it, tells OnScroll and stores it.
 */
#include "chart/QKChartQScrollBar.h"

#include <algorithm>
#include <limits>

namespace {
constexpr qint64 IntRoom = 1000000000; // steps the control can show safely
}

TQKChartQScrollBar::TQKChartQScrollBar(Qt::Orientation Orientation, QWidget* Parent)
    : FBar(new QScrollBar(Orientation, Parent))
{
    FBar->setFocusPolicy(Qt::NoFocus);
    // Qt raises this after moving the slider position but before changing the value, so the
    // handler can still replace the position.
    QObject::connect(FBar, &QAbstractSlider::actionTriggered, FBar, [this](int Action) {
        if (FApplying)
            return;
        const TScrollCode Code = CodeOf(Action);
        Scroll(Code, TargetOf(Code));
        // The control shows what the handler decided.
        FApplying = true;
        FBar->setSliderPosition(static_cast<int>(FPosition / Unit()));
        FApplying = false;
    });
    QObject::connect(FBar, &QAbstractSlider::sliderReleased, FBar,
                     [this] { Scroll(scEndScroll, FPosition); });
    Apply();
}

TQKChartQScrollBar::~TQKChartQScrollBar()
{
    // A parent widget may have deleted the bar already; the QPointer is then null and the delete
    // does nothing.
    delete FBar.data();
}

TScrollCode TQKChartQScrollBar::CodeOf(int Action)
{
    switch (Action) {
    case QAbstractSlider::SliderSingleStepAdd:
        return scLineDown;
    case QAbstractSlider::SliderSingleStepSub:
        return scLineUp;
    case QAbstractSlider::SliderPageStepAdd:
        return scPageDown;
    case QAbstractSlider::SliderPageStepSub:
        return scPageUp;
    case QAbstractSlider::SliderToMinimum:
        return scTop;
    case QAbstractSlider::SliderToMaximum:
        return scBottom;
    default:
        return scTrack;
    }
}

qint64 TQKChartQScrollBar::TargetOf(TScrollCode Code) const
{
    // Line and page steps count in the bar's own units, not the control's.
    switch (Code) {
    case scLineDown:
        return FPosition + FSmall;
    case scLineUp:
        return FPosition - FSmall;
    case scPageDown:
        return FPosition + FLarge;
    case scPageUp:
        return FPosition - FLarge;
    case scTop:
        return FMin;
    case scBottom:
        return FMax;
    default:
        // A drag can only land on multiples of Unit: with Unit 3, control position 1000 means
        // 3000.
        return static_cast<qint64>(FBar->sliderPosition()) * Unit();
    }
}

qint64 TQKChartQScrollBar::Unit() const
{
    // An FMax of 2500000000 gives 2 + 1 = 3, so the control runs to 833333333. The result is at
    // least 1, so callers can divide by it.
    qint64 Span = std::max<qint64>({std::abs(FMax), std::abs(FMin), 1});
    return Span / IntRoom + 1;
}

void TQKChartQScrollBar::Scroll(TScrollCode Code, qint64 Pos)
{
    // With FMax 100 and FPage 30 a request for 90 stops at 70. The inner max keeps the clamp
    // bounds in order when the page is longer than the span.
    Pos = std::clamp(Pos, FMin, std::max(FMin, FMax - FPage));
    if (OnScroll)
        OnScroll(this, Code, Pos);
    SetPosition(Pos);
}

void TQKChartQScrollBar::Apply()
{
    if (!FBar)
        return;
    FApplying = true;
    const qint64 U = Unit();
    // The control's range ends where the last page starts.
    FBar->setRange(static_cast<int>(FMin / U), static_cast<int>(std::max(FMin, FMax - FPage) / U));
    FBar->setPageStep(static_cast<int>(std::max<qint64>(1, FPage / U)));
    FBar->setSingleStep(static_cast<int>(std::max<qint64>(1, FSmall / U)));
    FBar->setValue(static_cast<int>(FPosition / U));
    FApplying = false;
}

void TQKChartQScrollBar::SetMin(qint64 Value)
{
    FMin = Value;
    FMax = std::max(FMax, FMin);
    FPosition = std::clamp(FPosition, FMin, FMax);
    Apply();
}

void TQKChartQScrollBar::SetMax(qint64 Value)
{
    FMax = std::max({Value, FMin, FPage});
    FPosition = std::clamp(FPosition, FMin, FMax);
    Apply();
}

void TQKChartQScrollBar::SetPageSize(qint64 Value)
{
    // A page above FMax is ignored, so the maximum must be raised before a larger page is set.
    if (Value == FPage || Value > FMax || Value < 0)
        return;
    FPage = Value;
    Apply();
}

void TQKChartQScrollBar::SetPosition(qint64 Value)
{
    // Unlike Scroll, this accepts positions past the start of the last page, up to FMax.
    FPosition = std::clamp(Value, FMin, FMax);
    Apply();
}

void TQKChartQScrollBar::SetSmallChange(qint64 Value)
{
    FSmall = Value;
    Apply();
}

void TQKChartQScrollBar::SetLargeChange(qint64 Value)
{
    // FLarge takes effect in TargetOf; the control's own page step follows FPage.
    FLarge = Value;
    Apply();
}
