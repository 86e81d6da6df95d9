// A channel with eight decimals: its axis labels and its table column fit
// the format instead of being cut.
#include "ViewsTestSupport.h"

#include "views/QKSampleTable.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

// Gives the temperature channel eight decimals and measures its longest texts, in the widgets' own
// fonts, against the room the layout gives them. The axis part draws the chart into an image
// first; the table part follows on the same rig after a change of view.
TEST(ViewsDecimalsTest, AxisLabelsAndTableColumnsFitEightDecimals)
{
    TViewsRig R(60);
    R.ShowHost();
    R.Temp->SetDecimals(8);
    R.D.SwitchView(vwTimeGraph);
    ASSERT_NE(R.Graph(), nullptr);
    TQKChart& C = R.Graph()->Chart();
    C.resize(800, 420);
    QImage Img(C.size(), QImage::Format_RGB32);
    QPainter P(&Img);
    // The plot rectangle is read after this drawing, so its left margin belongs to the new size
    // and format.
    C.render(P, C.rect());
    P.end();
    const QFontMetrics Fm(C.font());
    int Axes = 0;
    for (const auto& A : C.CustomAxes()) {
        if (!A->Visible || A->Horizontal)
            continue;
        ++Axes;
        // The difference is the x where a label starts. A plot at 100 with ticks of 4 and a text
        // 80 wide gives 100 - 4 - 3 - 80 = 13; below 0 the label would be cut.
        for (double V : {A->Minimum, A->Maximum})
            EXPECT_GE(C.ChartRect().left() - A->TickLength - 3 -
                          Fm.horizontalAdvance(QString::number(V, 'f', 8)),
                      0)
                << "label " << V << " starts inside the chart";
    }
    EXPECT_EQ(Axes, 1) << "the current channel's axis";

    R.D.SwitchView(vwTable);
    ASSERT_NE(R.Factory.Table(), nullptr);
    QTableView& T = *R.Factory.Table();
    const QFontMetrics Cells(T.font());
    const int Column = 1; // Temp, the first channel
    for (double V : {R.Temp->DefaultYMin, R.Temp->DefaultYMax, R.Temp->YAxisMax})
        EXPECT_GE(T.columnWidth(Column) - 4, Cells.horizontalAdvance(FormatFloatDot(R.Temp->FormatStr, V)));
}
