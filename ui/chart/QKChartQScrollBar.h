#pragma once
// A chart scroll bar over a plain QScrollBar. Its int range is too small for
// millisecond spans of long logs, so the 64-bit values are shown in steps of
// as many units as it takes to fit.

#include "controls/QKChartScrollBar.h"

#include <QPointer>
#include <QScrollBar>

class TQKChartQScrollBar : public TQKChartScrollBar
{
  public:
    TQKChartQScrollBar(Qt::Orientation Orientation, QWidget* Parent);
    ~TQKChartQScrollBar() override;

    qint64 Min() const override { return FMin; }
    qint64 Max() const override { return FMax; }
    qint64 PageSize() const override { return FPage; }
    qint64 Position() const override { return FPosition; }
    void SetMin(qint64 Value) override;
    void SetMax(qint64 Value) override;
    void SetPageSize(qint64 Value) override;
    void SetPosition(qint64 Value) override;
    void SetSmallChange(qint64 Value) override;
    void SetLargeChange(qint64 Value) override;
    QWidget* Widget() override { return FBar; }
    QScrollBar* Bar() { return FBar; }

    // Operator actions as the control reports them (also used by tests).
    void Scroll(TScrollCode Code, qint64 Pos);

  private:
    void Apply();
    qint64 Unit() const;
    static TScrollCode CodeOf(int Action);
    qint64 TargetOf(TScrollCode Code) const;

    QPointer<QScrollBar> FBar;
    qint64 FMin = 0, FMax = 100, FPage = 0, FPosition = 0, FSmall = 1, FLarge = 1;
    bool FApplying = false;
};
