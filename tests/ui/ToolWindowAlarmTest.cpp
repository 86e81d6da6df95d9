/*
 * Drives the alarm window through its public calls and checks what it shows. An alarm text adds
 * and selects a list row, and the window resizes itself with the rows and the text width. Clearing
 * empties the list and hides the window, so the next alarm starts again at the one-row size.
 */
#include "windows/QKfoAlarm.h"

#include <QListWidget>
#include <QScreen>
#include <gtest/gtest.h>

TEST(ToolWindowAlarmTest, GrowsWithTheListUpToEightLinesThenScrolls)
{
    TQKfoAlarm W{QString()};
    for (int N = 0; N < 12; ++N) {
        W.Alarm(QString("Alarm %1").arg(N + 1));
        // One alarm gives 69, the eighth (N = 7) 34 * 7 + 69 = 307; from N = 8 on it stays at 341.
        const int Expected = N < 8 ? 34 * N + 69 : 341;
        EXPECT_EQ(W.height(), Expected) << N;
        EXPECT_EQ(W.minimumHeight(), Expected);
        EXPECT_EQ(W.maximumHeight(), Expected);
        EXPECT_EQ(W.List()->currentRow(), N);
    }
    EXPECT_TRUE(W.isVisible());
    EXPECT_EQ(W.List()->count(), 12);
}

TEST(ToolWindowAlarmTest, GrowingKeepsTheCentre)
{
    TQKfoAlarm W{QString()};
    W.Alarm("one");
    W.move(100, 400);
    const int Centre = W.y() + W.height() / 2;
    W.Alarm("two");
    // Halving an odd height drops half a pixel, hence the tolerance of 1.
    EXPECT_NEAR(W.y() + W.height() / 2, Centre, 1);
}

TEST(ToolWindowAlarmTest, ClearingHidesAndEmpties)
{
    TQKfoAlarm W("/nonexistent/Alarm.wav");
    W.Alarm("one");
    W.ClearAlarms();
    EXPECT_FALSE(W.isVisible());
    EXPECT_EQ(W.List()->count(), 0);
    W.Alarm("again");
    EXPECT_EQ(W.height(), 69);
}

TEST(ToolWindowAlarmTest, TheWindowFitsItsTextsAsWideAsTheScreenAllows)
{
    TQKfoAlarm W{QString()};
    const QString Text = "23:40:05: Low Temperature-Alarm at 4.93909 \u00B0C";
    W.Alarm(Text);
    const QFontMetrics M(W.List()->font());
    EXPECT_GE(W.List()->viewport()->width(), M.horizontalAdvance(Text)) << "the value and unit can be read";
    W.Alarm(QString(400, 'W'));
    EXPECT_EQ(W.width(), W.screen()->availableGeometry().width()) << "never wider than the screen";
}
