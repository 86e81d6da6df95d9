/*
 * Presents the table cells to Qt as a flat, read-only model that stores nothing but the number of
 * samples. Texts are fetched from the cells whenever a view asks, so the referenced cells must
 * outlive the model. The row count changes only through SetSampleCount.
 */
#include "views/QKSampleTableModel.h"

#include "comp/QKTableCells.h"

#include <algorithm>

TQKSampleTableModel::TQKSampleTableModel(const TQKTableCells& Cells, QObject* Parent)
    : QAbstractTableModel(Parent), FCells(Cells)
{
}

// Views must be told the affected rows before FSamples changes, hence the begin and end calls
// around it. Going from 10 to 13 inserts rows 10 to 12, and going back removes the same rows. A
// negative count becomes 0, and an equal count signals nothing.
void TQKSampleTableModel::SetSampleCount(int Count)
{
    Count = std::max(Count, 0);
    if (Count > FSamples) {
        beginInsertRows(QModelIndex(), FSamples, Count - 1);
        FSamples = Count;
        endInsertRows();
    } else if (Count < FSamples) {
        beginRemoveRows(QModelIndex(), Count, FSamples - 1);
        FSamples = Count;
        endRemoveRows();
    }
}

int TQKSampleTableModel::rowCount(const QModelIndex& Parent) const
{
    return Parent.isValid() ? 0 : FSamples;
}

int TQKSampleTableModel::columnCount(const QModelIndex& Parent) const
{
    return Parent.isValid() ? 0 : FCells.ColumnCount();
}

QVariant TQKSampleTableModel::data(const QModelIndex& Index, int Role) const
{
    if (!Index.isValid() || Index.row() >= FSamples)
        return QVariant();
    if (Role == Qt::DisplayRole)
        return FCells.Cell(Index.column(), Index.row() + 1);
    if (Role == Qt::TextAlignmentRole)
        return int((FCells.ColumnKind(Index.column()) == tcTime ? Qt::AlignLeft : Qt::AlignRight) |
                   Qt::AlignTop);
    return QVariant();
}

QVariant TQKSampleTableModel::headerData(int Section, Qt::Orientation Orientation, int Role) const
{
    if (Orientation != Qt::Horizontal || Role != Qt::DisplayRole)
        return QVariant();
    const TQKTableHeader H = FCells.Header(Section);
    return H.Name.isEmpty() ? H.Unit : H.Name + "\n" + H.Unit;
}

Qt::ItemFlags TQKSampleTableModel::flags(const QModelIndex& Index) const
{
    // Read only: rows are selected, nothing is edited.
    return Index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}
