// The table of samples: time stamps and formatted values, rows growing with
// the samples, the header lines, and GPS columns that never read past the
// positions there are.
#include "ViewsTestSupport.h"

#include "comp/QKTableCells.h"
#include "views/QKSampleTableHeader.h"
#include "views/QKSampleTableModel.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

using namespace ViewsTest;

namespace {
QString Cell(TQKSampleTable& T, int Row, int Col)
{
    return T.model()->data(T.model()->index(Row, Col)).toString();
}

QByteArray Position(int Degrees, int Minutes, char Hemisphere)
{
    return QByteArray() + char(Degrees) + char(Minutes) + char(50) + char(0) + Hemisphere;
}
} // namespace

TEST(TableView, TimeStampsAndFormattedValues)
{
    TViewsRig R(30, 10, 12);
    R.D.SwitchView(vwTable);
    TQKSampleTable* T = R.Factory.Table();
    ASSERT_NE(T, nullptr);
    EXPECT_EQ(T->model()->rowCount(), 30);
    EXPECT_EQ(T->model()->columnCount(), 4) << "time and three channels";
    EXPECT_EQ(Cell(*T, 0, 0), "06:00:01") << "row 1 is sample 1";
    EXPECT_EQ(Cell(*T, 29, 0), "06:00:30");
    EXPECT_EQ(Cell(*T, 4, 1), FormatFloatDot("0.00", R.Temp->Values[5].Value));
    EXPECT_EQ(Cell(*T, 4, 2), FormatFloatDot("0.00", R.Sal->Values[5].Value));
    EXPECT_EQ(Cell(*T, 10, 1), "") << "a gap sample shows nothing";
    EXPECT_EQ(T->columnWidth(1), TQKTableCells::ChannelColumnWidth);
    EXPECT_EQ(T->horizontalHeader()->height(), TQKTableCells::HeaderHeight);
}

TEST(TableView, RowsFollowTheSamplesAndTheLastIsSelected)
{
    TViewsRig R(5);
    R.D.SwitchView(vwTable);
    R.AddSamples(3);
    R.D.Views().UpdateViewAfterSample();
    TQKSampleTable* T = R.Factory.Table();
    EXPECT_EQ(T->model()->rowCount(), 8);
    EXPECT_EQ(T->currentIndex().row(), 7);
    EXPECT_EQ(Cell(*T, 7, 0), "06:00:08");
}

TEST(TableView, GPSColumnsWithoutPositionListAreEmpty)
{
    TViewsRig R(5);
    R.D.Views().GPSPanelVisible = true;
    R.D.Views().GPSFixLookup = [](int, TQKGPSFix& F) {
        F.UTC = 1; // a lookup that would answer: without a list it is never asked
        return true;
    };
    R.D.SwitchView(vwTable);
    TQKSampleTable* T = R.Factory.Table();
    ASSERT_EQ(T->model()->columnCount(), 7);
    for (int Row = 0; Row < 5; ++Row)
        for (int Col = 4; Col < 7; ++Col)
            EXPECT_EQ(Cell(*T, Row, Col), "") << Row << "," << Col;
    EXPECT_EQ(T->columnWidth(4), 85);
    EXPECT_EQ(T->columnWidth(6), 120);
    // The cursor labels of the components window are cleared alike.
    TQKTextPanelStub Lat;
    R.D.Views().LatitudePanel = &Lat;
    Lat.SetText("old");
    R.D.Views().ShowCursorSample(3);
    EXPECT_EQ(Lat.Text(), "");
}

TEST(TableView, GPSCellsOfSamplesBeyondThePositionsHaveNoFix)
{
    // Three positions for five samples; the second has no time.
    std::vector<TQKGPSFix> List(3);
    List[0] = {Position(54, 10, 'N'), Position(10, 5, 'E'), Start + 1 * Second};
    List[1] = {Position(54, 11, 'N'), Position(10, 6, 'E'), 0};
    List[2] = {Position(54, 12, 'N'), Position(10, 7, 'E'), Start + 3 * Second};
    TQKTableCells Cells({}, Start, true, [&](int Sample, TQKGPSFix& F) {
        if (Sample < 1 || Sample > int(List.size()))
            return false;
        F = List[Sample - 1];
        return true;
    });
    ASSERT_EQ(Cells.ColumnCount(), 4);
    EXPECT_EQ(Cells.Cell(1, 1), PositionToStr(Position(54, 10, 'N')));
    EXPECT_EQ(Cells.Cell(2, 1), PositionToStr(Position(10, 5, 'E')));
    EXPECT_EQ(Cells.Cell(3, 1), "2025-12-09 06:00:01");
    for (int Col = 1; Col <= 3; ++Col) {
        EXPECT_EQ(Cells.Cell(Col, 2), "") << "no UTC time, no fix";
        EXPECT_EQ(Cells.Cell(Col, 5), "") << "beyond the list";
        EXPECT_EQ(Cells.Cell(Col, 0), "") << "the header row has no data";
    }
    EXPECT_EQ(Cells.Header(1).Unit, "Latitude");
    EXPECT_EQ(Cells.Header(3).Unit, "UTC");
}

TEST(TableView, HeaderHasTwoLinesAndMarksAveragedChannels)
{
    TViewsRig R(5);
    R.Sal->FilterNo = 1;
    TQKTableCells Cells(R.D.Channels, Start, false, {});
    EXPECT_EQ(Cells.Header(0).Name, "Time");
    EXPECT_EQ(Cells.Header(0).Unit, "[hh:mm:ss]");
    EXPECT_EQ(Cells.Header(2).Name, "Sal");
    EXPECT_EQ(Cells.Header(2).Unit, "[PSU]");
    // The line over the name is drawn only for the averaged channel.
    auto LinePixels = [&](int Col) {
        QImage Img(64, 40, QImage::Format_RGB32);
        Img.fill(Qt::white);
        QPainter P(&Img);
        TQKSampleTableHeader::PaintHeader(P, QRect(0, 0, 64, 40), Cells, Col);
        P.end();
        int N = 0;
        for (int X = 0; X < 64; ++X)
            N += QColor(Img.pixel(X, 4)) == Qt::black;
        return N;
    };
    EXPECT_GT(LinePixels(2), 5);
    EXPECT_EQ(LinePixels(1), 0);
}
