#pragma once
// The application's event loop run as the program runs it, for the walks
// that end the program (Exit, a signal), in a test process that goes on.

#include <QApplication>
#include <QEvent>
#include <QEventLoop>
#include <QTimer>

// Runs the loop until the program ends it; after GuardMs it is ended with 7.
inline int RunApplicationLoop(int GuardMs)
{
    QTimer Guard;
    Guard.setSingleShot(true);
    QObject::connect(&Guard, &QTimer::timeout, [] { QCoreApplication::exit(7); });
    Guard.start(GuardMs);
    const int Result = QApplication::exec();
    // Closing the last window also posts the application a Quit. The program
    // ends after its loop; a test goes on, and its next loop (a modal
    // dialog's) would end at once.
    QCoreApplication::removePostedEvents(qApp, QEvent::Quit);
    return Result;
}

// True when an event loop started now runs until it is ended.
inline bool ANewEventLoopRuns()
{
    QCoreApplication::processEvents();
    QEventLoop Next;
    QTimer::singleShot(0, &Next, [&Next] { Next.exit(3); });
    return Next.exec() == 3;
}
