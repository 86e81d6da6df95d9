#pragma once
// The panel of the components window that the component rows are painted on:
// each row paints itself in its own rectangle and gets the mouse events that
// fall into it, in its own coordinates.

#include <QPointer>
#include <QRect>
#include <QWidget>
#include <functional>
#include <unordered_map>
#include <vector>

class QMenu;
class TQKDevComp;

class TQKRowPanel : public QWidget
{
    Q_OBJECT

  public:
    using TRowSource = std::function<std::vector<TQKDevComp*>()>;

    explicit TQKRowPanel(QWidget* Parent = nullptr);

    void SetRowSource(TRowSource Source);
    std::vector<TQKDevComp*> Rows() const;
    // The visible row under Pos, or null.
    TQKDevComp* RowAt(const QPoint& Pos) const;
    // Repaints the row where it is now and where it was last painted, so a
    // row that moved or was hidden leaves nothing behind.
    void RepaintRow(const TQKDevComp& Row);
    // The popup menu of the row last right-clicked while it is shown, else null.
    QMenu* PopupMenu() const;

  protected:
    void paintEvent(QPaintEvent* Event) override;
    void mousePressEvent(QMouseEvent* Event) override;
    void mouseReleaseEvent(QMouseEvent* Event) override;
    void mouseMoveEvent(QMouseEvent* Event) override;
    void leaveEvent(QEvent* Event) override;
    void contextMenuEvent(QContextMenuEvent* Event) override;

  private:
    // Rows may be freed between events: a remembered row counts only while
    // it is still one of the rows.
    bool StillARow(const TQKDevComp* Row) const;
    void SetHovered(TQKDevComp* Row);

    TRowSource FSource;
    TQKDevComp* FHovered = nullptr;
    TQKDevComp* FPressed = nullptr;
    std::unordered_map<const TQKDevComp*, QRect> FPainted;
    QPointer<QMenu> FPopup;
};
