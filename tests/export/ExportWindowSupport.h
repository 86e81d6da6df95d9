#pragma once
// A session recorded through the real main window's Simulations menu, and
// its log opened there again, for comparing the window's exports with the
// exporter's.

#include "ui/MainWindowSessionSupport.h"

#include <QPushButton>

class TExportWindowFixture : public TMainSessionFixture
{
  protected:
    // A session of the demo with a comment typed through Space and "Save"
    // where the demo takes comments, stopped once it holds Samples samples;
    // the log's path.
    QString RecordSession(const QString& Demo, int Samples)
    {
        StartDemo(Demo, 2);
        if (HasFailure())
            return {};
        if (Device().MonitoringAllowed) {
            TModalAnswers Editor([](QWidget& W) {
                for (QPushButton* B : W.findChildren<QPushButton*>())
                    if (B->text().contains("Save"))
                        B->click();
            });
            const int Before = Device().Comments().Comments.Count();
            QTest::keyClick(Main.get(), Qt::Key_Space);
            EXPECT_TRUE(
                QTest::qWaitFor([&] { return Device().Comments().Comments.Count() > Before; }, 10000));
        }
        EXPECT_TRUE(QTest::qWaitFor([&] { return Device().SampleCount >= Samples; }, 15000));
        return StopAndClose();
    }
    // File > Open File of Log.
    void Open(const QString& Log)
    {
        Main->ChooseOpenFile = [Log](const QString&) { return Log; };
        Main->acOpenFile->trigger();
        QCoreApplication::processEvents();
    }
};
