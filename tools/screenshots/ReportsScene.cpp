// Printing and exporting the file left open by the scenes before: each print
// entry of the File menu opens the preview (pictured), the data report is
// saved as a PDF, and the export entries write text files.

#include "ShotSupport.h"

#include "main/QKMainDevice.h"
#include "main/unMain.h"
#include "report/QKReportPreview.h"
#include "report/QKfoReportPreview.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

namespace {

// Joins at most Count lines for a one-line report entry: "a", "b", "c" with Count 2 gives "a / b".
// A shorter text is used whole.
QString FirstLines(const QString& Text, int Count)
{
    return Text.split('\n').mid(0, Count).join(QStringLiteral(" / "));
}

void RunReports(TfoMain& M)
{
    if (!M.acPrintData->isEnabled()) {
        Report << QStringLiteral("reports: no session or file shown, skipped");
        return;
    }
    struct
    {
        QAction* Action;
        const char* Name;
    } const Prints[] = {
        {M.acPrintConfiguration, "configuration"}, {M.acPrintData, "data"}, {M.acPrintChart, "graph"}};
    for (const auto& P : Prints) {
        const QString Name = QString::fromLatin1(P.Name);
        // Replaced on each pass, with Name held by value so pictures and PDFs get the entry's own
        // name. The handler does its work while the preview is open and rejects it at the end, so
        // no one has to close it.
        M.ReportPreview().OnShown = [&M, Name](TQKfoReportPreview& Preview) {
            QTest::qWait(SettleMs);
            Shot(Preview, QStringLiteral("30-preview-") + Name);
            Report << QStringLiteral("preview %1: %2, %3 pages")
                          .arg(Name, Preview.windowTitle())
                          .arg(Preview.PageCount());
            const QString Pdf = QDir(OutFolder).filePath(QStringLiteral("report-%1.pdf").arg(Name));
            if (Preview.SaveAsPdf(Pdf)) {
                // The "-" argument sends the extracted text to standard output, from where its
                // first 8 lines go into the report. If the tool is not found, the process does not
                // start and the entry has no text after its name.
                QProcess T;
                T.start(QStandardPaths::findExecutable(QStringLiteral("pdftotext")),
                        {QStringLiteral("-layout"), Pdf, "-"});
                T.waitForFinished(30000);
                Report << QStringLiteral("pdf %1: %2")
                              .arg(Name, FirstLines(QString::fromUtf8(T.readAllStandardOutput()), 8));
            }
            Preview.reject();
        };
        P.Action->trigger();
        QTest::qWait(SettleMs);
    }
    // Without this, a later preview would still run the last handler and be saved under its name.
    M.ReportPreview().OnShown = nullptr;

    struct
    {
        QAction* Action;
        const char* File;
    } const Exports[] = {{M.acExportData, "export-data.txt"}, {M.acExportRawData, "export-raw.txt"}};
    // Both hooks belong to the main window and outlive this scene, so they are kept here and put
    // back after the loop. Otherwise later exports would go on using the last file name set here.
    const auto OldChoose = M.ChooseExportFile;
    const auto OldShell = M.ShellOpen;
    M.ShellOpen = [](const QString&) { return true; }; // no text editor on the virtual screen
    for (const auto& E : Exports) {
        const QString File = QDir(OutFolder).filePath(QString::fromLatin1(E.File));
        // Answers the choice of a file with a fixed path, so no file dialog has to be operated.
        M.ChooseExportFile = [File] { return File; };
        E.Action->trigger();
        QFile F(File);
        if (F.open(QIODevice::ReadOnly)) {
            // The count is one more than the number of newlines: "a\nb\n" counts as 3.
            const QList<QByteArray> Lines = F.readAll().split('\n');
            Report << QStringLiteral("%1: %2 lines").arg(QString::fromLatin1(E.File)).arg(Lines.size());
        } else {
            Report << QStringLiteral("%1: not written").arg(QString::fromLatin1(E.File));
        }
    }
    M.ChooseExportFile = OldChoose;
    M.ShellOpen = OldShell;
}

const bool Registered = RegisterScene({300, "reports and exports", RunReports});

} // namespace
