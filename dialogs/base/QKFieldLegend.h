#pragma once
// A legend of letters over the fields of a time shown in a label ("M D Y
// H M S" over "mm-dd-yyyy hh : nn : ss"): each letter stands over the middle
// of the run of digits it names, wherever the label's font and box put them,
// and follows the label when it moves.

#include <QString>
#include <QWidget>
#include <vector>

class QLabel;

class TQKFieldLegend : public QWidget
{
    Q_OBJECT

  public:
    // Legend: the letters, apart by blanks; Sample: a text as Field shows
    // it, its runs of digits the fields.
    TQKFieldLegend(const QString& Legend, const QString& Sample, QLabel& Field, QWidget* Parent);

    QString Text() const { return FLegend; }
    const QLabel& Field() const { return FField; }

  protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;
    void moveEvent(QMoveEvent* Event) override;
    void resizeEvent(QResizeEvent* Event) override;
    void showEvent(QShowEvent* Event) override;

  private:
    void Place();

    QString FLegend;
    QString FSample;
    QLabel& FField;
    std::vector<QLabel*> FLetters;
};
