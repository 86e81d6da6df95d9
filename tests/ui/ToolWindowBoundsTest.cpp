// Tool-window limits an operator meets: the debug list keeps a bounded number
// of the newest lines and says so; disabled tool-bar icons look disabled.
#include "main/QKToolIcons.h"
#include "windows/QKfoDebug.h"

#include <QLabel>
#include <QListWidget>
#include <gtest/gtest.h>

// Three lines more than the bound are added, numbered from 0, so 0, 1 and 2 must drop out and "3"
// becomes the first. The last item shows that the newest line was kept, and the label must name
// the bound itself.
TEST(ToolWindowBoundsTest, TheDebugListKeepsTheNewestLinesAndSaysSo)
{
    TQKfoDebug W;
    const int Extra = 3;
    for (int I = 0; I < TQKfoDebug::MaxLines + Extra; ++I)
        W.AddDebugLine(QString::number(I));
    EXPECT_EQ(W.Lines()->count(), TQKfoDebug::MaxLines);
    EXPECT_EQ(W.Lines()->item(0)->text(), QString::number(Extra)) << "the oldest lines went";
    EXPECT_EQ(W.Lines()->item(W.Lines()->count() - 1)->text(),
              QString::number(TQKfoDebug::MaxLines + Extra - 1));
    const QLabel* Bound = W.findChild<QLabel*>("laBound");
    ASSERT_NE(Bound, nullptr);
    EXPECT_TRUE(Bound->text().contains(QString::number(TQKfoDebug::MaxLines)));
}

TEST(ToolWindowBoundsTest, DisabledToolIconsAreGreyWhereTheEnabledOnesHaveColour)
{
    // Gives the largest gap between the strongest and weakest colour channel of a pixel: 0 for
    // pure grey, 255 for pure red. Pixels with an alpha of 40 or less are skipped, since faint
    // edges would distort the result.
    const auto Spread = [](const QImage& Img) {
        int Most = 0;
        for (int Y = 0; Y < Img.height(); ++Y)
            for (int X = 0; X < Img.width(); ++X) {
                const QColor C = Img.pixelColor(X, Y);
                if (C.alpha() > 40)
                    Most = std::max(Most, std::max({C.red(), C.green(), C.blue()}) -
                                              std::min({C.red(), C.green(), C.blue()}));
            }
        return Most;
    };
    for (TQKToolIcon Kind :
         {TQKToolIcon::Connect, TQKToolIcon::Stop, TQKToolIcon::CloseFile, TQKToolIcon::TimeGraph}) {
        const QIcon I = ToolIcon(Kind);
        const QSize S(ToolIconSize, ToolIconSize);
        // An icon can hold separate pixmaps for Off and On, so both are checked in either mode.
        for (QIcon::State State : {QIcon::Off, QIcon::On}) {
            EXPECT_GT(Spread(I.pixmap(S, QIcon::Normal, State).toImage()), 100) << int(Kind);
            EXPECT_LT(Spread(I.pixmap(S, QIcon::Disabled, State).toImage()), 40) << int(Kind);
        }
    }
}
