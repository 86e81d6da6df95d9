#pragma once
// The battery options as the operator reaches them: a right click on a place
// of the components window, "Options" from the popup that comes up, and the
// dialog worked by Answer.

#include "main/unMain.h"
#include "windows/QKfoBatteryOptions.h"
#include "windows/QKfoComponents.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

inline void OpenBatteryOptionsAt(TfoMain& Main, QWidget& Target, QPoint At,
                                 const std::function<void(TQKfoBatteryOptions&)>& Answer)
{
    ASSERT_TRUE(Target.isVisible());
    QContextMenuEvent Event(QContextMenuEvent::Mouse, At, Target.mapToGlobal(At));
    QCoreApplication::sendEvent(&Target, &Event);
    QMenu* Popup = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            for (QMenu* M : Main.ComponentsWindow->findChildren<QMenu*>())
                if (M->isVisible())
                    Popup = M;
            return Popup != nullptr;
        },
        5000));
    ASSERT_EQ(Popup->actions().size(), 1);
    QAction* Options = Popup->actions().first();
    EXPECT_EQ(Options->text(), "Options");
    bool Answered = false;
    QTimer Watch;
    QObject::connect(&Watch, &QTimer::timeout, [&] {
        auto* D = qobject_cast<TQKfoBatteryOptions*>(QApplication::activeModalWidget());
        if (!D || Answered)
            return;
        Answered = true;
        Answer(*D);
    });
    Watch.start(20);
    QTest::mouseClick(Popup, Qt::LeftButton, {}, Popup->actionGeometry(Options).center());
    EXPECT_TRUE(QTest::qWaitFor([&] { return Answered && !QApplication::activeModalWidget(); }, 10000));
}
