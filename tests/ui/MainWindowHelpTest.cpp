// Help > "open Helpfile" as the operator chooses it: the operator's manual
// that the build writes beside the program opens, and it is the manual of
// this program.

#include "MainWindowTestSupport.h"
#include "ReportFilesSupport.h"

#include <QAction>
#include <QFileInfo>
#include <QMenu>
#include <gtest/gtest.h>

TEST(MainWindowHelpTest, OpenHelpfileOpensTheOperatorsManualBesideTheProgram)
{
    TMainWindowFixture F;
    const QString ProgramFolder = QStringLiteral(VELMORA_PROGRAM_FOLDER);
    F.Main = std::make_unique<TfoMain>(ProgramFolder, F.Data, &F.Ops);
    TfoMain& M = *F.Main;
    M.ShowMessage = [&F](const QString& T) { F.Messages << T; };
    M.ShellOpen = [&F](const QString& P) {
        F.Opened << P;
        return true;
    };
    QCoreApplication::sendPostedEvents(&M, WM_DEFERRED_START);

    QAction* Open = nullptr;
    for (QAction* A : M.mmHelp->actions())
        if (A->text() == "open Helpfile")
            Open = A;
    ASSERT_NE(Open, nullptr);
    Open->trigger();
    EXPECT_TRUE(F.Messages.isEmpty()) << F.Messages.join('\n').toStdString();
    const QString Manual = ProgramFolder + "/VELMORA_HELP.pdf";
    ASSERT_EQ(F.Opened, QStringList{Manual});

    ASSERT_FALSE(QStandardPaths::findExecutable("pdftotext").isEmpty())
        << "pdftotext is missing (scripts/install-deps.sh installs it)";
    const QString Text = PdfText(Manual).simplified();
    for (const char* Part :
         {"Velmora 3", "File > Connect", "Controlling Mode", "Time-Depending Graph", "Space", "Save Schedule",
          "Export", "GPS > COMport Configuration", "Serial Pressure Out", "UpdateVelmora3", "Simulations"})
        EXPECT_TRUE(Text.contains(QString::fromUtf8(Part))) << Part;
}
