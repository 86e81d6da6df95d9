#include "windows/QKFirstPaintAhead.h"

#include <gtest/gtest.h>

#include <QBackingStore>
#include <QCoreApplication>
#include <QImage>
#include <QLabel>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <memory>

namespace {

// A window like the ones a file is shown in: a coloured background, a text and a scroll bar with
// translucent fills.
std::unique_ptr<QWidget> MakeWindow(QSize Size)
{
    auto W = std::make_unique<QWidget>();
    QPalette P = W->palette();
    P.setColor(QPalette::Window, QColor(30, 120, 200));
    W->setPalette(P);
    W->setAutoFillBackground(true);
    auto* Layout = new QVBoxLayout(W.get());
    Layout->addWidget(new QLabel(QStringLiteral("TRV 1101  SN 1234"), W.get()));
    auto* Bar = new QScrollBar(Qt::Horizontal, W.get());
    Bar->setRange(0, 1000);
    Bar->setPageStep(100);
    Layout->addStretch();
    Layout->addWidget(Bar);
    W->resize(Size);
    return W;
}

// What the window's backing store holds once it is shown and painted.
QImage Shown(QWidget& W)
{
    W.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&W));
    QCoreApplication::processEvents();
    const QPaintDevice* Device = W.backingStore() ? W.backingStore()->paintDevice() : nullptr;
    if (!Device || Device->devType() != QInternal::Image)
        return {};
    return static_cast<const QImage*>(Device)->copy(QRect(QPoint(), W.size()));
}

TEST(TQKFirstPaintAhead, AWindowReadiedAheadShowsWhatOneShownWithoutItDoes)
{
    struct TCase
    {
        const char* Name;
        bool ShownBefore; // and hidden again: its store holds what it showed then
        QSize ResizedTo;  // before it is shown, after the pages were made; empty: not resized
    };
    const TCase Cases[] = {
        {"never shown", false, QSize()},
        {"shown and hidden before", true, QSize()},
        {"grown before it is shown", false, QSize(640, 500)},
        {"shrunk before it is shown", true, QSize(200, 150)},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        auto Plain = MakeWindow(QSize(420, 300));
        auto Readied = MakeWindow(QSize(420, 300));
        if (C.ShownBefore) {
            Shown(*Readied);
            Readied->hide();
            QCoreApplication::processEvents();
        }
        {
            const TQKFirstPaintAhead Ahead{Readied.get(), nullptr};
            ASSERT_NE(Readied->backingStore(), nullptr);
            EXPECT_EQ(Readied->backingStore()->size(), Readied->size());
            EXPECT_FALSE(Readied->isVisible());
        }
        if (C.ResizedTo.isValid()) {
            Plain->resize(C.ResizedTo);
            Readied->resize(C.ResizedTo);
        }
        const QImage Expected = Shown(*Plain);
        ASSERT_FALSE(Expected.isNull());
        EXPECT_EQ(Shown(*Readied), Expected);
    }
}

TEST(TQKFirstPaintAhead, LeavesVisibleWindowsAndWidgetsInsideWindowsAsTheyAre)
{
    auto Visible = MakeWindow(QSize(300, 200));
    const QImage Before = Shown(*Visible);
    const QPaintDevice* Store = Visible->backingStore()->paintDevice();
    QWidget Hidden;
    auto* Inside = new QLabel(QStringLiteral("inside"), &Hidden);
    {
        const TQKFirstPaintAhead Ahead{Visible.get(), Inside, nullptr};
    }
    EXPECT_EQ(Visible->backingStore()->paintDevice(), Store);
    EXPECT_EQ(static_cast<const QImage*>(Store)->copy(QRect(QPoint(), Visible->size())), Before);
    // A widget inside a window gets no platform window of its own.
    EXPECT_EQ(Inside->internalWinId(), WId(0));
    EXPECT_EQ(Hidden.internalWinId(), WId(0));
}

} // namespace
