#include "schedules/QKColumnTitles.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>

TQKColumnTitles::TQKColumnTitles(QGridLayout& Grid, QWidget& Rows, QWidget* Parent)
    : QWidget(Parent), FGrid(Grid), FRows(Rows)
{
    FRows.installEventFilter(this);
}

void TQKColumnTitles::AddTitle(int Column, const QString& Text)
{
    auto* L = new QLabel(Text, this);
    L->setObjectName(QStringLiteral("laTitle%1").arg(Column));
    L->adjustSize();
    setFixedHeight(std::max(height(), L->height()));
    FTitles.emplace_back(Column, L);
    Place();
}

QLabel* TQKColumnTitles::Title(int Column) const
{
    for (const auto& [C, L] : FTitles)
        if (C == Column)
            return L;
    return nullptr;
}

bool TQKColumnTitles::eventFilter(QObject* Watched, QEvent* Event)
{
    // The layout has set the columns by the time the rows' widget sees these.
    if (Watched == &FRows && (Event->type() == QEvent::Resize || Event->type() == QEvent::Move ||
                              Event->type() == QEvent::LayoutRequest || Event->type() == QEvent::Show))
        Place();
    return QWidget::eventFilter(Watched, Event);
}

void TQKColumnTitles::resizeEvent(QResizeEvent* Event)
{
    QWidget::resizeEvent(Event);
    Place();
}

void TQKColumnTitles::showEvent(QShowEvent* Event)
{
    QWidget::showEvent(Event);
    Place();
}

QRect TQKColumnTitles::CellOf(int Column) const
{
    // The rows need not start at the grid's first row.
    for (int Row = 0; Row < FGrid.rowCount(); ++Row)
        if (FGrid.itemAtPosition(Row, Column))
            return FGrid.cellRect(Row, Column);
    return {};
}

void TQKColumnTitles::Place()
{
    for (const auto& [Column, L] : FTitles) {
        const QRect Cell = CellOf(Column);
        if (!Cell.isValid())
            continue;
        const QPoint At = mapFromGlobal(FRows.mapToGlobal(Cell.topLeft()));
        L->move(At.x(), 0);
    }
}
