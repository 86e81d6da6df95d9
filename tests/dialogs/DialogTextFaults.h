#pragma once
// What the operator would see wrong in a dialog's texts: a text cut or over
// another, a column title away from its column, a legend's letter away from
// the field it names.

#include "TextPlacement.h"

#include "base/QKFieldLegend.h"
#include "schedules/QKColumnTitles.h"

#include <QGridLayout>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <climits>
#include <gtest/gtest.h>

// A widget's horizontal extent in screen coordinates.
inline std::pair<int, int> ScreenSpan(const QWidget& W, int Left, int Right)
{
    return {W.mapToGlobal(QPoint(Left, 0)).x(), W.mapToGlobal(QPoint(Right, 0)).x()};
}

// Each column title stands over its column: it starts within the span of
// the column's controls.
inline QStringList ColumnTitleFaults(const QWidget& Dialog)
{
    QStringList R;
    for (const TQKColumnTitles* Head : Dialog.findChildren<TQKColumnTitles*>()) {
        const QGridLayout& Grid = Head->Grid();
        for (int Column = 0; Column < Grid.columnCount(); ++Column) {
            const QLabel* Title = Head->Title(Column);
            if (!Title)
                continue;
            int Left = INT_MAX, Right = INT_MIN;
            for (int Row = 0; Row < Grid.rowCount(); ++Row)
                if (const QLayoutItem* Item = Grid.itemAtPosition(Row, Column); Item && Item->widget()) {
                    const QWidget& W = *Item->widget();
                    const auto [L, Rt] = ScreenSpan(*W.parentWidget(), W.x(), W.x() + W.width() - 1);
                    Left = std::min(Left, L);
                    Right = std::max(Right, Rt);
                }
            const int At = Title->mapToGlobal(QPoint(0, 0)).x();
            if (Left <= Right && (At < Left || At > Right))
                R << QStringLiteral("the title \"%1\" starts at %2, its column spans %3 to %4")
                         .arg(Title->text())
                         .arg(At)
                         .arg(Left)
                         .arg(Right);
        }
    }
    return R;
}

// Each letter of a legend stands over the run of digits it names in the
// time beneath or above it.
inline QStringList LegendFaults(const QWidget& Dialog)
{
    QStringList R;
    for (const TQKFieldLegend* Legend : Dialog.findChildren<TQKFieldLegend*>()) {
        if (!Legend->isVisibleTo(&Dialog))
            continue;
        const QLabel& Field = Legend->Field();
        std::vector<std::pair<int, int>> Runs;
        for (auto It = QRegularExpression(QStringLiteral("\\d+")).globalMatch(Field.text()); It.hasNext();) {
            const QRegularExpressionMatch M = It.next();
            const auto [L, Rt] = DrawnRunOf(Field, int(M.capturedStart()), int(M.capturedLength()));
            Runs.push_back(ScreenSpan(Field, L, Rt));
        }
        const QList<QLabel*> Letters = Legend->findChildren<QLabel*>();
        if (Runs.size() != size_t(Letters.size())) {
            R << QStringLiteral("the legend \"%1\" names %2 fields of \"%3\"")
                     .arg(Legend->Text())
                     .arg(Letters.size())
                     .arg(Field.text());
            continue;
        }
        for (qsizetype I = 0; I < Letters.size(); ++I) {
            const QLabel& Letter = *Letters[I];
            const QRect Drawn = DrawnTextRect(Letter);
            const int Centre = Letter.mapToGlobal(Drawn.center()).x();
            const auto [L, Rt] = Runs[size_t(I)];
            if (Centre < L || Centre > Rt)
                R << QStringLiteral("\"%1\" stands at %2, its field \"%3\" at %4 to %5")
                         .arg(Letter.text())
                         .arg(Centre)
                         .arg(Field.text())
                         .arg(L)
                         .arg(Rt);
        }
    }
    return R;
}

inline QStringList DialogTextFaults(QWidget& Dialog)
{
    return TTextPlacement(Dialog).Faults() + ColumnTitleFaults(Dialog) + LegendFaults(Dialog);
}

// No fault in the dialog as it opened, nor with the panels its "Show ..."
// buttons open.
inline void ExpectDialogTextsRight(QWidget& Dialog)
{
    for (const QString& F : DialogTextFaults(Dialog))
        ADD_FAILURE() << F.toStdString();
    for (QPushButton* B : Dialog.findChildren<QPushButton*>())
        if (B->isVisible() && B->isEnabled() && B->text().startsWith(QStringLiteral("Show "))) {
            SCOPED_TRACE(B->text().toStdString());
            QTest::mouseClick(B, Qt::LeftButton);
            QTest::qWait(50);
            for (const QString& F : DialogTextFaults(Dialog))
                ADD_FAILURE() << F.toStdString();
        }
}
