/*
 * Paints the table's column titles directly from the table cells instead of asking the model for
 * header data. For each visible section the style draws the frame, then PaintHeader adds the
 * texts. PaintHeader is static and uses the painter's current font and pen, so a caller outside
 * this widget has to set both first.
 */
#include "views/QKSampleTableHeader.h"

#include "comp/QKTableCells.h"

#include <QFontMetrics>
#include <QPainter>

namespace {
constexpr int LeftGap = 2, RightGap = 4;
constexpr int FirstLineTop = 5, SecondLineTop = 22, FilterLineTop = 4;
} // namespace

TQKSampleTableHeader::TQKSampleTableHeader(const TQKTableCells& Cells, QWidget* Parent)
    : QHeaderView(Qt::Horizontal, Parent), FCells(Cells)
{
    // Clicks on a section do nothing, but the user can still drag the column widths.
    setSectionsClickable(false);
    setHighlightSections(false);
    setSectionResizeMode(QHeaderView::Interactive);
    setFixedHeight(TQKTableCells::HeaderHeight);
}

QSize TQKSampleTableHeader::sizeHint() const
{
    QSize S = QHeaderView::sizeHint();
    S.setHeight(TQKTableCells::HeaderHeight);
    return S;
}

void TQKSampleTableHeader::PaintHeader(QPainter& P, const QRect& R, const TQKTableCells& Cells, int Col)
{
    const TQKTableHeader H = Cells.Header(Col);
    const QFontMetrics Fm(P.font());
    // Texts are placed by their top edge.
    auto At = [&](int X, int Top, const QString& T) { P.drawText(X, R.top() + Top + Fm.ascent(), T); };
    if (Cells.ColumnKind(Col) == tcTime) {
        At(R.left() + LeftGap, FirstLineTop, H.Name);
        At(R.left() + LeftGap, SecondLineTop, H.Unit);
        return;
    }
    // For a column at 100 that is 60 wide, Right is 156: a name 40 wide starts at 116, and the
    // line over it runs from 116 to 155. An empty name gets neither text nor line.
    const int Right = R.left() + R.width() - RightGap;
    if (!H.Name.isEmpty()) {
        const int W = Fm.horizontalAdvance(H.Name);
        At(Right - W, FirstLineTop, H.Name);
        if (H.Filtered) {
            P.save();
            P.setPen(QPen(Qt::black, 1));
            P.drawLine(Right - W, R.top() + FilterLineTop, Right - 1, R.top() + FilterLineTop);
            P.restore();
        }
    }
    At(Right - Fm.horizontalAdvance(H.Unit), SecondLineTop, H.Unit);
}

void TQKSampleTableHeader::paintSection(QPainter* Painter, const QRect& Rect, int LogicalIndex) const
{
    if (!Rect.isValid())
        return;
    // Keeps the pen and font set below from carrying over into the next section.
    Painter->save();
    // The frame and ground of the platform's header, then our two lines.
    QStyleOptionHeader Opt;
    initStyleOption(&Opt);
    Opt.rect = Rect;
    Opt.section = LogicalIndex;
    style()->drawControl(QStyle::CE_HeaderSection, &Opt, Painter, this);
    Painter->setPen(palette().color(QPalette::ButtonText));
    Painter->setFont(font());
    PaintHeader(*Painter, Rect, FCells, LogicalIndex);
    Painter->restore();
}
