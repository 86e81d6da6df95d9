// Preloaded (LD_PRELOAD) into a Qt Widgets program: ends the process as soon as
// its first window has been painted, so the wall time from launch to exit is
// the start-up time to first paint, measured the same way for any program.
#include <QCoreApplication>
#include <QEvent>
#include <cstdio>
#include <cstdlib>

namespace {

class TEndAfterFirstPaint : public QObject
{
  public:
    bool eventFilter(QObject*, QEvent* Event) override
    {
        if (Event->type() == QEvent::Paint && !FPainted) {
            FPainted = true;
            // Queued: the rest of this paint and its flush come first.
            QMetaObject::invokeMethod(
                this,
                [] {
                    std::fflush(nullptr);
                    std::_Exit(0);
                },
                Qt::QueuedConnection);
        }
        return false;
    }

  private:
    bool FPainted = false;
};

void Install()
{
    QCoreApplication* App = QCoreApplication::instance();
    App->installEventFilter(new TEndAfterFirstPaint);
}

const bool Registered = [] {
    qAddPreRoutine(Install);
    return true;
}();

} // namespace
