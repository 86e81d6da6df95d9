#include "controls/QKAutoSizePanel.h"

#include <gtest/gtest.h>

#include <QFontMetrics>

namespace {

TEST(TQKAutoSizePanel, IsTenPixelsWiderThanItsText)
{
    TQKAutoSizePanel Panel;
    for (const QString& Text : {QStringLiteral("QKD  SN 1234"), QStringLiteral("W"), QString()}) {
        Panel.SetText(Text);
        EXPECT_EQ(Panel.width(), Panel.fontMetrics().horizontalAdvance(Text) + 10) << Text.toStdString();
    }
}

TEST(TQKAutoSizePanel, FollowsAFontChange)
{
    TQKAutoSizePanel Panel;
    Panel.SetText(QStringLiteral("Logfile 2026-12-15.qkl"));
    QFont Big = Panel.font();
    Big.setPixelSize(40);
    Panel.setFont(Big);
    EXPECT_EQ(Panel.width(), QFontMetrics(Big).horizontalAdvance(Panel.Text()) + 10);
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
