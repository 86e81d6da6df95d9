#include "controls/QKAutoSizePanel.h"

#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <cmath>

namespace {

// The text's exact width, rounded up to whole pixels.
int TextWidth(const QFont& F, const QString& Text)
{
    return int(std::ceil(QFontMetricsF(F).horizontalAdvance(Text)));
}

TEST(TQKAutoSizePanel, IsTenPixelsWiderThanItsText)
{
    TQKAutoSizePanel Panel;
    for (const QString& Text : {QStringLiteral("QKD  SN 1234"), QStringLiteral("W"), QString()}) {
        Panel.SetText(Text);
        EXPECT_EQ(Panel.width(), TextWidth(Panel.font(), Text) + 10) << Text.toStdString();
    }
}

TEST(TQKAutoSizePanel, FollowsAFontChange)
{
    TQKAutoSizePanel Panel;
    Panel.SetText(QStringLiteral("Logfile 2026-12-15.qkl"));
    QFont Big = Panel.font();
    Big.setPixelSize(40);
    Panel.setFont(Big);
    EXPECT_EQ(Panel.width(), TextWidth(Big, Panel.Text()) + 10);
}

TEST(TQKAutoSizePanel, ShowsItsColourByWhetherItHasText)
{
    TQKAutoSizePanel Panel;
    Panel.SetInactiveColor(QColor(10, 20, 30));
    Panel.resize(Panel.width(), 20);
    EXPECT_EQ(Panel.grab().toImage().pixelColor(2, 2), QColor(10, 20, 30));
    Panel.SetText(QStringLiteral("x"));
    Panel.resize(Panel.width(), 20);
    EXPECT_EQ(Panel.grab().toImage().pixelColor(1, 1), QColor(Qt::gray));
}

} // namespace
