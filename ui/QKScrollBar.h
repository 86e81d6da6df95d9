#pragma once
// The chart's scroll bar: a platform scroll bar under a 64-bit scroll model
// (range, page size, position in milliseconds) that decides every move.

#include "QKScrollModel.h"
#include "QKScrollSliderMap.h"

#include <QWidget>

class QScrollBar;

class TQKScrollBar : public QWidget
{
    Q_OBJECT

  public:
    explicit TQKScrollBar(QWidget* Parent = nullptr);

    // The scroll event: the request and the new position, which the handler may rewrite.
    std::function<void(TQKScrollBar* Sender, TScrollCode Code, qint64& ScrollPos)> OnScroll;

    TScrollBarKind Kind() const { return FModel.Kind(); }
    void SetKind(TScrollBarKind V);
    qint64 Position() const { return FModel.Position(); }
    qint64 Min() const { return FModel.Min(); }
    qint64 Max() const { return FModel.Max(); }
    qint64 PageSize() const { return FModel.PageSize(); }
    qint64 SmallChange() const { return FModel.SmallChange(); }
    qint64 LargeChange() const { return FModel.LargeChange(); }
    // The setters refuse a Max below Min or below PageSize (false, nothing
    // changes; LastError says "Scrollbar property out of range").
    bool SetParams(qint64 APosition, qint64 AMin, qint64 AMax);
    bool SetPosition(qint64 V);
    bool SetMin(qint64 V);
    bool SetMax(qint64 V);
    void SetPageSize(qint64 V);
    void SetSmallChange(qint64 V);
    void SetLargeChange(qint64 V);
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
