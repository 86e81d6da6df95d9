#include "controls/QKScrollBar.h"

#include <QBoxLayout>
#include <QEvent>
#include <QScrollBar>
#include <QStyle>
#include <algorithm>

namespace {

constexpr int kInitialWidth = 121;

} // namespace

TQKScrollBar::TQKScrollBar(QWidget* Parent) : QWidget(Parent), FBar(new QScrollBar(Qt::Horizontal, this))
{
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_InputMethodEnabled, false);
    FBar->setFocusPolicy(Qt::NoFocus);
    // The model mirrors a horizontal bar under right-to-left reading itself.
    FBar->setLayoutDirection(Qt::LeftToRight);
    auto* Layout = new QBoxLayout(QBoxLayout::LeftToRight, this);
    Layout->setContentsMargins(0, 0, 0, 0);
    Layout->addWidget(FBar);
    FBar->installEventFilter(this);

    FModel.OnChange = [this] {
        SyncPosition();
        setEnabled(true);
        Q_EMIT OnChange();
    };
    FModel.OnRangeChanged = [this] { SyncRange(); };
    FModel.OnScroll = [this](TScrollCode Code, qint64& Pos) {
        if (OnScroll)
            OnScroll(this, Code, Pos);
    };
    connect(FBar, &QAbstractSlider::actionTriggered, this, &TQKScrollBar::ActionTriggered);
    connect(FBar, &QAbstractSlider::sliderReleased, this, &TQKScrollBar::SliderReleased);

    FModel.SetRightToLeft(layoutDirection() == Qt::RightToLeft);
    SyncRange();
    resize(kInitialWidth, style()->pixelMetric(QStyle::PM_ScrollBarExtent));
}

void TQKScrollBar::SetKind(TScrollBarKind V)
{
    FModel.SetKind(V);
    ApplyKind();
}

void TQKScrollBar::ApplyKind()
{
    FBar->setOrientation(FModel.Kind() == TScrollBarKind::sbVertical ? Qt::Vertical : Qt::Horizontal);
    SyncRange();
}

bool TQKScrollBar::SetParams(qint64 APosition, qint64 AMin, qint64 AMax)
{
    return FModel.SetParams(APosition, AMin, AMax);
}

void TQKScrollBar::SetPosition(qint64 V)
{
    FModel.SetPosition(V);
}

void TQKScrollBar::SetMin(qint64 V)
{
    FModel.SetParams(FModel.Position(), V, std::max({FModel.Max(), V, FModel.PageSize()}));
}

void TQKScrollBar::SetMax(qint64 V)
{
    FModel.SetParams(FModel.Position(), FModel.Min(), std::max({V, FModel.Min(), FModel.PageSize()}));
}

void TQKScrollBar::SetPageSize(qint64 V)
{
    FModel.SetPageSize(V);
}

void TQKScrollBar::SetSmallChange(qint64 V)
{
    FModel.SetSmallChange(V);
}

void TQKScrollBar::SetLargeChange(qint64 V)
{
    FModel.SetLargeChange(V);
}

void TQKScrollBar::Scroll(TScrollCode Code, qint64 TrackPos)
{
    FModel.Scroll(Code, TrackPos);
    // A handler may keep the position although the thumb moved: show the kept one.
    SyncPosition();
}

void TQKScrollBar::SyncRange()
{
    FMap = TQKScrollSliderMap::For(FModel.Min(), FModel.Max(), FModel.PageSize());
    FSyncing = true;
    FBar->setRange(0, FMap.Maximum);
    FBar->setPageStep(qMax(1, FMap.Page));
    FBar->setSingleStep(1);
    FSyncing = false;
    SyncPosition();
}

void TQKScrollBar::SyncPosition()
{
    FSyncing = true;
    const int V = FMap.ToSlider(FModel.WindowPosition());
    FBar->setSliderPosition(V);
    FBar->setValue(V);
    FSyncing = false;
}

// The platform bar has already moved its slider by its own steps; the model
// decides from its own position instead, and the slider shows the result.
void TQKScrollBar::ActionTriggered(int Action)
{
    if (FSyncing)
        return;
    TScrollCode Code = TScrollCode::scEndScroll;
    switch (Action) {
    case QAbstractSlider::SliderSingleStepSub:
        Code = TScrollCode::scLineUp;
        break;
    case QAbstractSlider::SliderSingleStepAdd:
        Code = TScrollCode::scLineDown;
        break;
    case QAbstractSlider::SliderPageStepSub:
        Code = TScrollCode::scPageUp;
        break;
    case QAbstractSlider::SliderPageStepAdd:
        Code = TScrollCode::scPageDown;
        break;
    case QAbstractSlider::SliderToMinimum:
        Code = TScrollCode::scTop;
        break;
    case QAbstractSlider::SliderToMaximum:
        Code = TScrollCode::scBottom;
        break;
    case QAbstractSlider::SliderMove:
        Code = TScrollCode::scTrack;
        break;
    default:
        return;
    }
    const qint64 Track = FMap.FromSlider(FBar->sliderPosition());
    FModel.Scroll(Code, Track);
    FSyncing = true;
    FBar->setSliderPosition(FMap.ToSlider(FModel.WindowPosition()));
    FSyncing = false;
}

void TQKScrollBar::SliderReleased()
{
    FModel.Scroll(TScrollCode::scPosition, FMap.FromSlider(FBar->sliderPosition()));
    FModel.Scroll(TScrollCode::scEndScroll);
    SyncPosition();
}

// Letting go of the mouse ends a scroll; a thumb drag ends in SliderReleased.
bool TQKScrollBar::eventFilter(QObject* Watched, QEvent* Event)
{
    if (Watched == FBar && Event->type() == QEvent::MouseButtonRelease && !FBar->isSliderDown()) {
        FModel.Scroll(TScrollCode::scEndScroll);
        SyncPosition();
    }
    return QWidget::eventFilter(Watched, Event);
}

void TQKScrollBar::changeEvent(QEvent* Event)
{
    if (Event->type() == QEvent::LayoutDirectionChange) {
        FModel.SetRightToLeft(layoutDirection() == Qt::RightToLeft);
        FBar->setLayoutDirection(Qt::LeftToRight);
        SyncPosition();
    }
    QWidget::changeEvent(Event);
}
