// Every channel's value window of every shipped demo, opened as the
// operator opens it (the row's popup, "Show Valuewindow") while the
// simulation streams, and dragged to sizes from tiny to wide: the value it
// shows, and the widest value the channel can show, stand whole inside the
// window's value panel, measured in the panel's own font.

#include "DialogsMainWindowFixture.h"
#include "ShippedDemos.h"
#include "TextPlacement.h"

#include "comp/QKDevCompMonitoring.h"
#include "windows/QKRowPanel.h"
#include "windows/QKfoValue.h"

#include <QContextMenuEvent>

namespace {

class DemoValueWindows : public TDialogsMainWindowFixture, public ::testing::WithParamInterface<std::string>
{
  protected:
    TQKRowPanel& Rows() { return *qobject_cast<TQKRowPanel*>(Main->ComponentsWindow->RowPanel()); }

    // The right click on the row and the popup's entry Caption.
    bool ChooseFromPopup(const TQKDevComp& Row, const QString& Caption)
    {
        const QPoint At = Row.BoundsRect().center();
        QContextMenuEvent E(QContextMenuEvent::Mouse, At, Rows().mapToGlobal(At));
        QApplication::sendEvent(&Rows(), &E);
        QCoreApplication::processEvents();
        QMenu* M = Rows().PopupMenu();
        if (!M)
            return false;
        QAction* Entry = nullptr;
        for (QAction* A : M->actions())
            if (A->text() == Caption)
                Entry = A;
        if (Entry)
            Entry->trigger();
        M->close();
        QCoreApplication::processEvents();
        return Entry != nullptr;
    }

    // The panel's texts that do not stand whole inside it: the value shown
    // and the widest one the channel may show.
    static QStringList CutTexts(TQKfoValue& W)
    {
        QStringList R;
        QLabel& Panel = *W.ValuePanel();
        const QString Shown = Panel.text();
        for (const QString& T : {Shown, W.SizingText()}) {
            if (T.isEmpty())
                continue;
            Panel.setText(T);
            const QRect Drawn = DrawnInkRect(Panel);
            if (!Panel.contentsRect().contains(Drawn))
                R << QStringLiteral("\"%1\" drawn at %2,%3 %4x%5 in a panel of %6x%7 (window %8x%9)")
                         .arg(T)
                         .arg(Drawn.x())
                         .arg(Drawn.y())
                         .arg(Drawn.width())
                         .arg(Drawn.height())
                         .arg(Panel.contentsRect().width())
                         .arg(Panel.contentsRect().height())
                         .arg(W.width())
                         .arg(W.height());
        }
        Panel.setText(Shown);
        return R;
    }
};

} // namespace

TEST_P(DemoValueWindows, EveryValueWindowShowsItsWholeValueAtEverySizeTheOperatorDragsItTo)
{
    QAction* Sim = SimulationAction(*Main, MenuName(GetParam()));
    ASSERT_NE(Sim, nullptr);
    Sim->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return Device().SampleCount >= 2; }, 15000));
    // The corners an operator drags to, and every width and height between
    // in steps, growing as the operator widens it.
    QList<QSize> Sizes = {{120, 100}, {60, 60}, {20, 20}, {900, 100}, {300, 30}, {300, 300}, {1, 1}};
    for (int Width = 30; Width <= 900; Width += 37)
        Sizes << QSize(Width, 100);
    for (int Height = 10; Height <= 300; Height += 23)
        Sizes << QSize(300, Height);
    std::vector<std::pair<TQKDevCompMonitoring*, TQKfoValue*>> Windows;
    for (TQKDevCompMonitoring* C : Device().Channels) {
        if (!C->Visible || !C->IsRow)
            continue;
        SCOPED_TRACE(C->CompName.toStdString());
        if (!C->ValueWindow)
            ASSERT_TRUE(ChooseFromPopup(*C, "Show Valuewindow"));
        auto* W = dynamic_cast<TQKfoValue*>(C->ValueWindow);
        ASSERT_NE(W, nullptr);
        Windows.emplace_back(C, W);
    }
    // A sample's values in them (a setting channel may show none).
    const int Sample = Device().SampleCount;
    ASSERT_TRUE(QTest::qWaitFor([&] { return Device().SampleCount > Sample; }, 5000));
    for (auto [C, W] : Windows) {
        SCOPED_TRACE(C->CompName.toStdString());
        EXPECT_TRUE(W->isVisible());
        for (const QString& F : CutTexts(*W))
            ADD_FAILURE() << "as opened: " << F.toStdString();
        for (const QSize& S : Sizes) {
            W->resize(S);
            QCoreApplication::processEvents();
            EXPECT_EQ(W->size(), S.expandedTo(W->minimumSize())) << "the window takes the size it is given";
            for (const QString& F : CutTexts(*W))
                ADD_FAILURE() << F.toStdString();
        }
    }
    EXPECT_FALSE(Windows.empty());
}

INSTANTIATE_TEST_SUITE_P(Shipped, DemoValueWindows, ::testing::ValuesIn(ShippedDemos()), DemoTestName);
