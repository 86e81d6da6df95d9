// Velmora3: finds its data folder through "Data.txt" beside the executable
// and runs the main window.

#include "QKComponentTypes.h"
#include "QKDialogRegistrations.h"
#include "main/QKReadDataFolder.h"
#include "main/unMain.h"

#include <QApplication>
#include <QMessageBox>

int main(int argc, char** argv)
{
    QApplication App(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Velmora"));
    const QString ExeFolder = QApplication::applicationDirPath();
    const TQKDataFolderResult Folder = ReadDataFolder(ExeFolder);
    if (!Folder.Ok) {
        QMessageBox::critical(nullptr, QStringLiteral("Velmora"), Folder.Message);
        return 1;
    }
    // The component types register with the factory once.
    RegisterAllComponentTypes();
    RegisterControllingDialogs();
    TfoMain Main(ExeFolder, Folder.DataFolder);
    Main.show();
    return App.exec();
}
