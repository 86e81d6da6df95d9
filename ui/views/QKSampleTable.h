#pragma once
// The table view of the samples in the diagram window: the time column and
// one column per channel (and the GPS columns), 20-pixel rows, grid lines,
// read only, rows growing as samples arrive.

#include "interfaces/QKViewFactoryIntf.h"

#include <QTableView>

class TQKSampleTableModel;
class TQKSampleTableHeader;
class TQKTableCells;

class TQKSampleTable : public QTableView, public TQKViewTable
{
    Q_OBJECT
  public:
    TQKSampleTable(const TQKTableCells& Cells, QWidget* Parent = nullptr);

    void SetSampleCount(int Count) override;
    void SelectLastRow() override;
    TQKSampleTableModel& Model() const { return *FModel; }

  private:
    TQKSampleTableModel* FModel;
};
