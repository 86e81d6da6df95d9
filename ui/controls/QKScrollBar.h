#pragma once
// The chart's scroll bar: a platform scroll bar under a 64-bit scroll model
// (range, page size, position in milliseconds) that decides every move.
// OnScroll (from TQKChartScrollBar) sees each request and may rewrite the position.

#include "controls/QKChartScrollBar.h"
#include "controls/QKScrollModel.h"
#include "controls/QKScrollSliderMap.h"

#include <QWidget>

class QScrollBar;

class TQKScrollBar : public QWidget, public TQKChartScrollBar
{
    Q_OBJECT

  public:
    explicit TQKScrollBar(QWidget* Parent = nullptr);

    TScrollBarKind Kind() const { return FModel.Kind(); }
    void SetKind(TScrollBarKind V);
    qint64 Position() const override { return FModel.Position(); }
    qint64 Min() const override { return FModel.Min(); }
    qint64 Max() const override { return FModel.Max(); }
    qint64 PageSize() const override { return FModel.PageSize(); }
    qint64 SmallChange() const { return FModel.SmallChange(); }
    qint64 LargeChange() const { return FModel.LargeChange(); }
    // The common setter: refuses a Max below Min or below PageSize (false,
    // nothing changes; LastError says "Scrollbar property out of range"),
    // clamps the position into the range.
    bool SetParams(qint64 APosition, qint64 AMin, qint64 AMax);
    void SetPosition(qint64 V) override;
    // As the chart expects of its bars: a Max below Min or the page is raised to them.
    void SetMin(qint64 V) override;
    void SetMax(qint64 V) override;
    // A page above Max is ignored (equal to Max is taken).
    void SetPageSize(qint64 V) override;
    void SetSmallChange(qint64 V) override;
    void SetLargeChange(qint64 V) override;
    QWidget* Widget() override { return this; }
    const QString& LastError() const { return FModel.LastError(); }

    // One scroll request, as the bar's arrows, page areas and thumb give them.
    void Scroll(TScrollCode Code, qint64 TrackPos = 0);
    // The platform bar, for tests and styling.
    QScrollBar* Bar() const { return FBar; }
    const TQKScrollSliderMap& SliderMap() const { return FMap; }

  Q_SIGNALS:
    void OnChange();

  protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;
    void changeEvent(QEvent* Event) override;

  private:
    void ApplyKind();
    void SyncRange();
    void SyncPosition();
    void ActionTriggered(int Action);
    void SliderReleased();

    TQKScrollModel FModel;
    TQKScrollSliderMap FMap;
    QScrollBar* FBar = nullptr;
    bool FSyncing = false;
};
