#pragma once
// The column titles above a scrolling grid of schedule rows. The titles do
// not scroll with the rows, so each one is placed over its column wherever
// the grid's layout puts that column, and follows it when it moves.

#include <QString>
#include <QWidget>
#include <utility>
#include <vector>

class QGridLayout;
class QLabel;

class TQKColumnTitles : public QWidget
{
    Q_OBJECT

  public:
    // Rows: the widget whose layout holds Grid.
    TQKColumnTitles(QGridLayout& Grid, QWidget& Rows, QWidget* Parent);

    void AddTitle(int Column, const QString& Text);
    // The title over Column, null when it has none.
    QLabel* Title(int Column) const;
    // The grid whose columns the titles stand over.
    const QGridLayout& Grid() const { return FGrid; }

  protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;
    void resizeEvent(QResizeEvent* Event) override;
    void showEvent(QShowEvent* Event) override;

  private:
    // Where the grid puts Column; invalid while it holds nothing there.
    QRect CellOf(int Column) const;
    void Place();

    QGridLayout& FGrid;
    QWidget& FRows;
    std::vector<std::pair<int, QLabel*>> FTitles;
};
