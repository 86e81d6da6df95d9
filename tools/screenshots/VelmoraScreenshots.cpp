// Drives the main window through a simulated session as an operator would
// and saves a picture of every window on the way (run under xvfb-run):
//   VelmoraScreenshots OUTPUT_FOLDER
// The data folder comes from "Data.txt" beside this program, as for Velmora3.

#include "QKComponentTypes.h"
#include "QKDialogRegistrations.h"
#include "ShotSupport.h"
#include "main/QKReadDataFolder.h"
#include "main/unMain.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QTest>
#include <QTextStream>
#include <cstdio>

int main(int argc, char** argv)
{
    QApplication App(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Velmora"));
    OutFolder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("screenshots");
    QDir().mkpath(OutFolder);
    const TQKDataFolderResult Folder = ReadDataFolder(QApplication::applicationDirPath());
    if (!Folder.Ok) {
        std::fprintf(stderr, "%s\n", qPrintable(Folder.Message));
        return 1;
    }
    // The component types register here as in Velmora3's main().
    RegisterAllComponentTypes();
    RegisterControllingDialogs();
    TfoMain Main(QApplication::applicationDirPath(), Folder.DataFolder);
    Main.show();
    QTest::qWait(SettleMs);
    Shot(Main, QStringLiteral("01-main-start"));
    ShotMenu(*Main.mmFile, QStringLiteral("02-file-menu"));
    ShotMenu(*Main.mmSimulations, QStringLiteral("03-simulations-menu"));
    ReportActions(Main, QStringLiteral("start"));
    RunScenes(Main);

    OnNextModal(QStringLiteral("15-about"), [](QWidget& W) {
        if (auto* D = qobject_cast<QDialog*>(&W))
            D->accept();
    });
    Main.acAbout->trigger();

    QFile R(QDir(OutFolder).filePath(QStringLiteral("report.txt")));
    if (R.open(QIODevice::WriteOnly)) {
        QTextStream S(&R);
        S << Report.join(QLatin1Char('\n')) << '\n';
    }
    std::printf("%s\n", qPrintable(Report.join(QLatin1Char('\n'))));
    return 0;
}
