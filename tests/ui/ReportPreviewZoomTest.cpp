// "Page width" in the report preview: the page fills the width of the scroll
// area's viewport, whether chosen before the window is first shown, after it
// is shown, or kept through a resize.

#include "report/QKReport.h"
#include "report/QKfoReportPreview.h"

#include <QComboBox>
#include <QScrollArea>
#include <QTest>
#include <gtest/gtest.h>

namespace {

constexpr int PagePadding = 24;

struct TPreviewFixture
{
    TQKReport Report;
    std::unique_ptr<TQKfoReportPreview> Preview;
    QScrollArea* Scroll = nullptr;

    TPreviewFixture()
    {
        TQKReportPage Page;
        TQKPageItem Item;
        Item.Rect = QRectF(10, 10, 100, 10);
        Item.Text = QStringLiteral("Schedule");
        Page.Items.push_back(Item);
        Report.SetPages({Page});
        Preview = std::make_unique<TQKfoReportPreview>(Report, QStringLiteral("Zoom"));
        Scroll = Preview->findChild<QScrollArea*>();
    }

    void Settle()
    {
        // Scroll bars come and go through queued calls; let them finish.
        for (int I = 0; I < 5; ++I) {
            QCoreApplication::processEvents();
            QTest::qWait(10);
        }
    }

    int PageWidth() const { return Scroll->widget()->width(); }
    int Room() const { return Scroll->viewport()->width() - PagePadding; }
};

void ExpectFillsWidth(TPreviewFixture& F, const char* When)
{
    F.Settle();
    ASSERT_TRUE(F.Scroll && F.Scroll->widget());
    EXPECT_GT(F.Room(), 300) << When;
    EXPECT_NEAR(F.PageWidth(), F.Room(), 2) << When << ": page " << F.PageWidth() << " px in a viewport of "
                                            << F.Scroll->viewport()->width() << " px";
    EXPECT_LE(F.PageWidth(), F.Scroll->viewport()->width()) << When;
}

TEST(ReportPreviewZoom, PageWidthFillsTheViewport)
{
    {
        TPreviewFixture F;
        F.Preview->resize(800, 600);
        F.Preview->SetZoom(TQKfoReportPreview::zmPageWidth);
        F.Preview->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(F.Preview.get()));
        ExpectFillsWidth(F, "chosen before the first show");

        F.Preview->resize(1100, 700);
        ExpectFillsWidth(F, "after growing the window");
        F.Preview->resize(640, 500);
        ExpectFillsWidth(F, "after shrinking the window");
    }
    {
        // Chosen from the zoom box after another zoom, with the window shown.
        TPreviewFixture F;
        F.Preview->resize(900, 650);
        F.Preview->SetZoom(TQKfoReportPreview::zmFactor, 0.5);
        F.Preview->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(F.Preview.get()));
        F.Settle();
        auto* Box = F.Preview->findChild<QComboBox*>();
        ASSERT_TRUE(Box);
        const int I = Box->findText(QStringLiteral("Page width"));
        ASSERT_GE(I, 0);
        Box->setCurrentIndex(I);
        Box->activated(I);
        ExpectFillsWidth(F, "chosen in the zoom box");
    }
}

} // namespace
