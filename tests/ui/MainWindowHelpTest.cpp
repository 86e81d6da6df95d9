// Help > "open Helpfile" as the operator chooses it: the operator's manual
// that the build writes beside the program opens, and it is the manual of
// this program. A manual that is missing, or that nothing can open, is
// reported as what it is.

#include "MainWindowTestSupport.h"
#include "ReportFilesSupport.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <gtest/gtest.h>

namespace {
QAction* HelpItem(const TfoMain& M)
{
    for (QAction* A : M.mmHelp->actions())
        if (A->text() == "open Helpfile")
            return A;
    return nullptr;
}
} // namespace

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

    QAction* Open = HelpItem(M);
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

TEST(MainWindowHelpTest, AManualThatIsMissingOrCannotBeOpenedIsReportedAsSuch)
{
    const struct
    {
        bool Present;
        const char* Message; // %1: the manual's path
    } Cases[] = {
        {false, "File \"VELMORA_HELP.pdf\" was not found"},
        {true, "The help file \"%1\" could not be opened: no program for PDF files was found."},
    };
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Present);
        TMainWindowFixture F;
        const QString Manual = QDir(F.Dir.path()).filePath("VELMORA_HELP.pdf");
        if (Case.Present) {
            QFile File(Manual);
            ASSERT_TRUE(File.open(QIODevice::WriteOnly));
            File.write("%PDF-1.4\n");
        }
        TfoMain& M = F.Create();
        // A desktop without a program for PDF files.
        M.ShellOpen = [&F](const QString& P) {
            F.Opened << P;
            return false;
        };
        QAction* Open = HelpItem(M);
        ASSERT_NE(Open, nullptr);
        Open->trigger();
        EXPECT_EQ(F.Opened, Case.Present ? QStringList{Manual} : QStringList{});
        EXPECT_EQ(F.Messages, QStringList{QString::fromLatin1(Case.Message).replace("%1", Manual)});
    }
}
