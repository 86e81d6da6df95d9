/*
 * Puts a 64-bit scroll range onto a QScrollBar, whose values are int. The fields hold the true
 * range, page and position; the setters change them and call Apply, which pushes them to the
 * control divided by Unit(). User actions come back through Scroll, which clamps the request, lets
 * OnScroll rewrite it and stores the result.
 */
#include "QKChartQScrollBar.h"

#include <algorithm>
#include <limits>

namespace {
constexpr qint64 IntRoom = 1000000000; // steps the control can show safely
}

TQKChartQScrollBar::TQKChartQScrollBar(Qt::Orientation Orientation, QWidget* Parent)
    : FBar(new QScrollBar(Orientation, Parent))
{
    FBar->setFocusPolicy(Qt::NoFocus);
    QObject::connect(FBar, &QAbstractSlider::actionTriggered, FBar, [this](int Action) {
        if (FApplying)
            return;
        TScrollCode Code = scTrack;
        switch (Action) {
        case QAbstractSlider::SliderSingleStepAdd:
            Code = scLineDown;
            break;
        case QAbstractSlider::SliderSingleStepSub:
            Code = scLineUp;
            break;
        case QAbstractSlider::SliderPageStepAdd:
            Code = scPageDown;
            break;
        case QAbstractSlider::SliderPageStepSub:
            Code = scPageUp;
            break;
        case QAbstractSlider::SliderToMinimum:
            Code = scTop;
            break;
        case QAbstractSlider::SliderToMaximum:
            Code = scBottom;
            break;
        default:
            Code = scTrack;
            break;
        }
        // Qt has already moved the slider position but not yet the value, so the handler can still
        // replace the move. The position written back below is the one Qt then takes as its value.
        Scroll(Code, static_cast<qint64>(FBar->sliderPosition()) * Unit());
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
    delete FBar.data();
}

qint64 TQKChartQScrollBar::Unit() const
{
    // Up to 999,999,999 the unit is 1 and the control is exact. A bound of 5,000,000,000 gives 5 +
    // 1 = 6, so the control ends near 833,333,333 and one of its steps stands for 6.
    qint64 Span = std::max<qint64>({std::abs(FMax), std::abs(FMin), 1});
    return Span / IntRoom + 1;
}

void TQKChartQScrollBar::Scroll(TScrollCode Code, qint64 Pos)
{
    // The highest request is where the last page starts: Max 1000 with a page of 200 stops at 800.
    // The inner max keeps the upper bound from falling below FMin, which std::clamp requires.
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
    // Max does not drop below Min or the page: with a page of 500, a Value of 300 gives 500.
    FMax = std::max({Value, FMin, FPage});
    FPosition = std::clamp(FPosition, FMin, FMax);
    Apply();
}

void TQKChartQScrollBar::SetPageSize(qint64 Value)
{
    // A page larger than Max is ignored, not cut to fit, so a caller who needs both raises Max
    // first.
    if (Value == FPage || Value > FMax || Value < 0)
        return;
    FPage = Value;
    Apply();
}

void TQKChartQScrollBar::SetPosition(qint64 Value)
{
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
    FLarge = Value;
    Apply();
}
