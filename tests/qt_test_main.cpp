#include <QApplication>
#include <QLocale>
#include <gtest/gtest.h>

// Every test program runs with a QApplication on the offscreen platform, so
// widgets, timers, queued events and serial ports behave as in the program.
int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
