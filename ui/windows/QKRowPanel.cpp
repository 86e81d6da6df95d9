/*
 * Shows a list of row objects inside one widget, doing for them what a window system does for
 * child controls: painting, hit testing, mouse capture, hover and popup menus. The rows are asked
 * from the source each time they are needed. FHovered and FPressed outlast a single event, so they
 * are checked with StillARow before use, as the row may have been removed meanwhile.
 */
#include "windows/QKRowPanel.h"

#include "comp/QKDevComp.h"
#include "comp/QKDevCompMonitoring.h"
#include "interfaces/QKBatteryDisplayIntf.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

namespace {

// Turns panel coordinates into the row's own: a click at (50, 120) on a row at (3, 105) arrives as
// (47, 15).
TQKMouseEvent RowEvent(const TQKDevComp& Row, const QMouseEvent& E)
{
    TQKMouseEvent R;
    R.Button = E.button();
    R.Modifiers = E.modifiers();
    R.Pos = E.position().toPoint() - QPoint(Row.Left, Row.Top);
    return R;
}

} // namespace

TQKRowPanel::TQKRowPanel(QWidget* Parent) : QWidget(Parent)
{
    setObjectName(QStringLiteral("paComponents"));
    setMouseTracking(true);
    setAutoFillBackground(true);
    QPalette P = palette();
    P.setColor(QPalette::Window, ColorFromTColor(clBtnFace));
    setPalette(P);
}

void TQKRowPanel::SetRowSource(TRowSource Source)
{
    FSource = std::move(Source);
    // Pointers and painted places from the former source mean nothing for the new one.
    FHovered = nullptr;
    FPressed = nullptr;
    FPainted.clear();
    update();
}

std::vector<TQKDevComp*> TQKRowPanel::Rows() const
{
    return FSource ? FSource() : std::vector<TQKDevComp*>{};
}

// Compares addresses only and never dereferences Row, so it can be asked about a row that has been
// deleted.
bool TQKRowPanel::StillARow(const TQKDevComp* Row) const
{
    if (!Row)
        return false;
    const std::vector<TQKDevComp*> All = Rows();
    return std::find(All.begin(), All.end(), Row) != All.end();
}

TQKDevComp* TQKRowPanel::RowAt(const QPoint& Pos) const
{
    for (TQKDevComp* R : Rows())
        if (R && R->Visible && R->BoundsRect().contains(Pos))
            return R;
    return nullptr;
}

QMenu* TQKRowPanel::PopupMenu() const
{
    return FPopup && FPopup->isVisible() ? FPopup.data() : nullptr;
}

void TQKRowPanel::RepaintRow(const TQKDevComp& Row)
{
    const auto It = FPainted.find(&Row);
    // A row that moved since its last painting leaves its old picture behind, so that place is
    // repainted too. The next paintEvent records the new one.
    if (It != FPainted.end() && It->second != Row.BoundsRect()) {
        update(It->second);
        FPainted.erase(It);
    }
    update(Row.BoundsRect());
}

void TQKRowPanel::paintEvent(QPaintEvent* Event)
{
    QPainter P(this);
    for (TQKDevComp* R : Rows()) {
        if (!R || !R->Visible || !R->BoundsRect().intersects(Event->rect()))
            continue;
        FPainted[R] = R->BoundsRect();
        // Each row paints in its own coordinates, clipped to its client area; restoring brings
        // back the panel's for the next row.
        P.save();
        P.translate(R->Left, R->Top);
        P.setClipRect(R->ClientRect());
        R->Paint(P);
        P.restore();
    }
}

void TQKRowPanel::mousePressEvent(QMouseEvent* Event)
{
    FPressed = RowAt(Event->position().toPoint());
    if (FPressed)
        FPressed->MouseDown(RowEvent(*FPressed, *Event));
}

void TQKRowPanel::mouseReleaseEvent(QMouseEvent* Event)
{
    // The row that took the press gets the release, as a control holds the mouse.
    TQKDevComp* Row = StillARow(FPressed) ? FPressed : nullptr;
    FPressed = nullptr;
    if (Row)
        Row->MouseUp(RowEvent(*Row, *Event));
}

void TQKRowPanel::mouseMoveEvent(QMouseEvent* Event)
{
    // While a row holds the press, the hovered row stays unchanged; the first move after the
    // release updates it.
    if (!StillARow(FPressed))
        SetHovered(RowAt(Event->position().toPoint()));
}

void TQKRowPanel::leaveEvent(QEvent* Event)
{
    Q_UNUSED(Event);
    SetHovered(nullptr);
}

void TQKRowPanel::contextMenuEvent(QContextMenuEvent* Event)
{
    // Channel rows have a popup menu, brought up to date before it shows.
    // The free area and the battery row have the window's (the battery options).
    TQKDevComp* Row = RowAt(Event->pos());
    // Ignoring the event passes it on to the parent widget. The return for rows without entries
    // leaves it accepted, so no menu appears there.
    if (!Row || dynamic_cast<TQKBatteryDisplayIntf*>(Row)) {
        Event->ignore();
        return;
    }
    auto* Channel = dynamic_cast<TQKDevCompMonitoring*>(Row);
    if (!Channel || Channel->PopupItems.empty())
        return;
    Channel->PopupMenuPopup();
    const std::vector<TQKCompMenuEntry>* Items = &Channel->PopupItems;
    if (FPopup)
        FPopup->deleteLater();
    auto* Menu = new QMenu(this);
    Menu->setAttribute(Qt::WA_DeleteOnClose);
    for (const TQKCompMenuEntry& Item : *Items) {
        if (Item.Caption == QLatin1String("-")) {
            Menu->addSeparator();
            continue;
        }
        QAction* A = Menu->addAction(Item.Caption);
        A->setEnabled(Item.Enabled);
        // Only checked entries are checkable, so the others show no empty box. The menu is rebuilt
        // each time, so a toggled mark does not linger.
        A->setCheckable(Item.Checked);
        A->setChecked(Item.Checked);
        // The row may be gone by the time the entry is chosen.
        std::function<void()> OnClick = Item.OnClick;
        // The action holds its own copy of OnClick, as PopupItems may change while the menu is
        // open.
        connect(A, &QAction::triggered, this, [this, Row, OnClick] {
            if (StillARow(Row) && OnClick)
                OnClick();
        });
    }
    FPopup = Menu;
    Menu->popup(Event->globalPos());
}

void TQKRowPanel::SetHovered(TQKDevComp* Row)
{
    // A former row that is gone gets no MouseLeave. Moving within the same row calls nothing, and
    // otherwise the old row is left before the new one is entered.
    TQKDevComp* Old = StillARow(FHovered) ? FHovered : nullptr;
    FHovered = Row;
    if (Old == Row)
        return;
    if (Old)
        Old->MouseLeave();
    if (Row)
        Row->MouseEnter();
}
