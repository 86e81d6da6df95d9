#pragma once
// The samples as a table model: one row per sample (row 0 is sample 1), the
// texts from the device's table cells. Rows are added as samples arrive.

#include <QAbstractTableModel>

class TQKTableCells;

class TQKSampleTableModel : public QAbstractTableModel
{
    Q_OBJECT
  public:
    explicit TQKSampleTableModel(const TQKTableCells& Cells, QObject* Parent = nullptr);

    const TQKTableCells& Cells() const { return FCells; }
    // Grows or shrinks the table to Count samples.
    void SetSampleCount(int Count);
    int SampleCount() const { return FSamples; }

    int rowCount(const QModelIndex& Parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& Parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& Index, int Role = Qt::DisplayRole) const override;
    QVariant headerData(int Section, Qt::Orientation Orientation, int Role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& Index) const override;

  private:
    const TQKTableCells& FCells;
    int FSamples = 0;
};
