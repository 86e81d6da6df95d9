// Velmora3: finds its data folder through "Data.txt" beside the executable
// and runs the main window.

#include "QKComponentTypes.h"
#include "QKDialogRegistrations.h"
#include "link/QKSerial.h"
#include "main/QKEndSignals.h"
#include "main/QKReadDataFolder.h"
#include "main/unMain.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QMessageBox>

namespace {

// Ending the main window ends the program, even while the device's tool
// windows are still shown (they refuse to close, so quit() would not end it).
class TQuitWithMainWindow : public QObject
{
  public:
    bool eventFilter(QObject* Watched, QEvent* Event) override
    {
        // A minimised window stays visible; only a closed one does not.
        if (Event->type() == QEvent::Hide && !static_cast<QWidget*>(Watched)->isVisible())
            QMetaObject::invokeMethod(
                qApp, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
        return false;
    }
};

} // namespace

int main(int argc, char** argv)
{
    // The port scan is slow; it runs while the application starts up.
    BeginStartupPortList();
    QApplication App(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Velmora"));
    const QString ExeFolder = QApplication::applicationDirPath();
    // The installed read-only data lies at a fixed place relative to the program.
    const QString ShippedData = QDir::cleanPath(ExeFolder + QStringLiteral("/" VELMORA_SHIPPED_DATA));
    const TQKDataFolderResult Folder = ReadDataFolder(ExeFolder, ShippedData);
    if (!Folder.Ok) {
        QMessageBox::critical(nullptr, QStringLiteral("Velmora"), Folder.Message);
        return 1;
    }
    // The component types register with the factory once.
    RegisterAllComponentTypes();
    RegisterControllingDialogs();
    TfoMain Main(ExeFolder, Folder.DataFolder);
    TQuitWithMainWindow QuitWithMain;
    Main.installEventFilter(&QuitWithMain);
    const TQKEndSignals Signals([&Main] { Main.EndWithoutQuestions(); });
    Main.show();
    return App.exec();
}
