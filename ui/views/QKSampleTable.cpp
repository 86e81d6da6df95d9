/*
 * Shows samples in a read-only grid whose texts, widths and headers all come from one
 * TQKTableCells. The model and the header keep references to it, so it must outlive the table. A
 * new sample count goes to the model, whose row signals make the view grow or shrink, and the
 * delegate then paints the visible cells. Selecting the last row relies on the model's count, so
 * the count has to be set first for a new sample to be reached.
 */
#include "views/QKSampleTable.h"

#include "comp/QKDevCompMonitoring.h"
#include "comp/QKTableCells.h"
#include "core/QKFunctions.h"
#include "views/QKSampleTableHeader.h"
#include "views/QKSampleTableModel.h"

#include <QHeaderView>
#include <QPainter>
#include <QStyledItemDelegate>

namespace {
constexpr int LeftGap = 2, RightGap = 4, TopGap = 2;
constexpr int HeaderTextRoom = LeftGap + RightGap + 2;

// Cell texts at the table's fixed offsets: the time from the left, values from the right.
class TQKSampleCellDelegate : public QStyledItemDelegate
{
  public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Lets the style draw the cell without its text, which keeps the platform's ground and
    // selection, then draws the text itself at fixed offsets. The side comes from the model's
    // alignment role.
    void paint(QPainter* P, const QStyleOptionViewItem& Option, const QModelIndex& Index) const override
    {
        QStyleOptionViewItem Opt = Option;
        initStyleOption(&Opt, Index);
        const QString Text = Opt.text;
        Opt.text.clear();
        Opt.widget->style()->drawControl(QStyle::CE_ItemViewItem, &Opt, P, Opt.widget);
        const QRect R = Option.rect;
        const QFontMetrics Fm(Opt.font);
        const bool Left = Index.data(Qt::TextAlignmentRole).toInt() & Qt::AlignLeft;
        // Right-aligned text ends RightGap before the cell's edge: in a cell at 100 that is 60
        // wide, a text 30 wide starts at 100 + 60 - 4 - 30 = 126.
        const int X =
            Left ? R.left() + LeftGap : R.left() + R.width() - RightGap - Fm.horizontalAdvance(Text);
        P->save();
        P->setFont(Opt.font);
        P->setPen(Opt.palette.color((Opt.state & QStyle::State_Selected) ? QPalette::HighlightedText
                                                                         : QPalette::Text));
        P->drawText(X, R.top() + TopGap + Fm.ascent(), Text);
        P->restore();
    }
};
} // namespace

TQKSampleTable::TQKSampleTable(const TQKTableCells& Cells, QWidget* Parent)
    : QTableView(Parent), FModel(new TQKSampleTableModel(Cells, this))
{
    setHorizontalHeader(new TQKSampleTableHeader(Cells, this));
    // The model has to be set before the column widths below, since the header has no sections to
    // size without it.
    setModel(FModel);
    setItemDelegate(new TQKSampleCellDelegate(this));
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(TQKTableCells::RowHeight);
    // Keeps the style's own minimum from widening narrow columns.
    horizontalHeader()->setMinimumSectionSize(1);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setShowGrid(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setFocusPolicy(Qt::ClickFocus);
    setWordWrap(false);
    // The fixed widths, widened where this platform's font would cut a header
    // line or the widest value of a channel's format and range.
    const QFontMetrics Fm(horizontalHeader()->font());
    const QFontMetrics Values(font());
    for (int C = 0; C < Cells.ColumnCount(); ++C) {
        const TQKTableHeader H = Cells.Header(C);
        int Text = std::max(Fm.horizontalAdvance(H.Name), Fm.horizontalAdvance(H.Unit));
        if (const TQKDevCompMonitoring* Channel = Cells.ChannelAt(C))
            for (double V :
                 {Channel->DefaultYMin, Channel->DefaultYMax, Channel->YAxisMin, Channel->YAxisMax})
                Text = std::max(Text, Values.horizontalAdvance(FormatFloatDot(Channel->FormatStr, V)));
        // The header room is 2 + 4 + 2 = 8 pixels. With a widest text of 70 the column needs 78,
        // so a given width of 60 is raised to 78 and one of 90 stays.
        setColumnWidth(C, std::max(Cells.ColumnWidth(C), Text + HeaderTextRoom));
    }
}

void TQKSampleTable::SetSampleCount(int Count)
{
    FModel->SetSampleCount(Count);
}

// With 5 samples this selects row 4 and scrolls to it. An empty table is left as it is, because
// there is no row to point at.
void TQKSampleTable::SelectLastRow()
{
    if (FModel->SampleCount() <= 0)
        return;
    const QModelIndex Last = FModel->index(FModel->SampleCount() - 1, 0);
    selectionModel()->setCurrentIndex(Last, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    scrollTo(Last);
}
