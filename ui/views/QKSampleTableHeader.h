#pragma once
// The table's header row, 40 pixels high: a name line and a unit line per
// column, names and units right-aligned 4 pixels from the column's right edge,
// and a line over the name of a channel whose values are averaged.

#include <QHeaderView>

class TQKTableCells;

class TQKSampleTableHeader : public QHeaderView
{
    Q_OBJECT
  public:
    TQKSampleTableHeader(const TQKTableCells& Cells, QWidget* Parent = nullptr);

    // Paints the header of column Col into Rect (also used by the table's print).
    static void PaintHeader(QPainter& P, const QRect& Rect, const TQKTableCells& Cells, int Col);

  protected:
    void paintSection(QPainter* Painter, const QRect& Rect, int LogicalIndex) const override;
    QSize sizeHint() const override;

  private:
    const TQKTableCells& FCells;
};
