/*
 * Checks the small comment boxes at the bottom edge of the plot: which one a point hits, and in
 * which colours they are drawn. The fixture joins a series to an axis and a mark list, and both
 * hit test and drawing get the plot bottom as an argument.
 */
#include "ChartTestData.h"
#include "chart/QKCommentSeries.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace {
class CommentSeries : public ::testing::Test
{
  protected:
    CommentSeries()
    {
        // 1000 values on 1000 pixels: a mark's value is also its x position.
        Axis.IStartPos = 0;
        Axis.IEndPos = 1000;
        Axis.Minimum = 0;
        Axis.Maximum = 1000;
        S.XList = &Marks;
        S.HorizAxis = &Axis;
    }
    void Add(double X, int Kind)
    {
        int I = Marks.Add();
        Marks[I].Value = X;
        Marks[I].Tag = static_cast<quint8>(Kind);
    }
    // The axis and the marks stand before the series, which holds pointers to them, so they
    // outlive it.
    TQKChartAxis Axis{true};
    TQKMessDataList Marks;
    TQKCommentSeries S;
};

TEST_F(CommentSeries, NoCommentNeverHits)
{
    EXPECT_EQ(S.MarkerAt(0, 495, 500), -1);
}

TEST_F(CommentSeries, HitTestBoxes)
{
    Add(100, 1);
    Add(110, 2); // overlaps the first
    Add(500, 3);
    // With the bottom at 500, the box of a mark at 100 covers x 90 to 109 and y 490 to 499; the
    // far edges do not count. Where two boxes overlap, as at x = 109, the first mark wins.
    const struct
    {
        int X, Y, Result;
    } Cases[] = {{100, 495, 0},  {90, 490, 0},   {109, 499, 0}, {115, 495, 1}, {120, 495, -1}, {89, 495, -1},
                 {100, 489, -1}, {100, 500, -1}, {500, 495, 2}, {509, 491, 2}, {510, 491, -1}};
    for (auto T : Cases)
        EXPECT_EQ(S.MarkerAt(T.X, T.Y, 500), T.Result) << T.X << "," << T.Y;
}

TEST_F(CommentSeries, BoxesInTheKindsColour)
{
    Add(100, 1);
    Add(300, 2);
    Add(500, 3);
    // A kind without its own colour is drawn like kind 1, in yellow.
    Add(700, 9);
    QImage Img(1000, 520, QImage::Format_RGB32);
    Img.fill(Qt::white);
    QPainter P(&Img);
    S.DrawMarkers(P, 500);
    // Drawing must be finished before the pixels are read.
    P.end();
    EXPECT_EQ(Img.pixelColor(100, 495), QColor(255, 255, 0));
    EXPECT_EQ(Img.pixelColor(300, 495), QColor(255, 0, 0));
    EXPECT_EQ(Img.pixelColor(500, 495), QColor(0, 0, 255));
    EXPECT_EQ(Img.pixelColor(700, 495), QColor(255, 255, 0));
    EXPECT_EQ(Img.pixelColor(300, 500), QColor(Qt::white)) << "nothing below the plot bottom";
    EXPECT_EQ(Img.pixelColor(300, 489), QColor(Qt::white)) << "nothing above the box";
    // Taken from a red box, where the yellow outline differs from the fill.
    EXPECT_EQ(Img.pixelColor(290, 490), QColor(255, 255, 0)) << "outlined with the series pen";
}
} // namespace
