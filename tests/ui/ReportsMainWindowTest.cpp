// Printing and exporting as an operator does it after a demo simulation: the
// File menu's print entries open the preview (configuration, data, graph),
// the preview saves a PDF whose text holds the channels and their values, and
// the export entries write tab-separated text files.

#include "ReportFilesSupport.h"

#include "QKComponentTypes.h"
#include "comp/QKDevCompMonitoring.h"
#include "link/QKDeviceMessages.h"
#include "main/QKMainDevice.h"
#include "main/unMain.h"
#include "report/QKReportPreview.h"
#include "report/QKfoReportPreview.h"

#include <QAction>
#include <QDirIterator>
#include <QFile>
#include <QMenu>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

struct TShownReport
{
    QString Caption;
    int Pages = 0;
    QStringList FirstPage;
};

TEST(ReportsMainWindow, PrintsOpenThePreviewAndExportsWriteTables)
{
    if (QStandardPaths::findExecutable("pdftotext").isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    RegisterAllComponentTypes(); // as the program does at its start
    QTemporaryDir Dir;
    const QString Data = Dir.filePath("data");
    CopyFolder(VELMORA_SOURCE_DATA, Data);
    TfoMain M(Dir.path(), Data);
    QStringList Messages, Opened;
    M.Confirm = [](const QString&) { return true; };
    M.ShowMessage = [&](const QString& T) { Messages << T; };
    M.ShellOpen = [&](const QString& P) {
        Opened << P;
        return true;
    };
    QCoreApplication::sendPostedEvents(&M, WM_DEFERRED_START);
    M.show();

    QAction* Sim = nullptr;
    for (QAction* A : M.mmSimulations->actions())
        if (A->text().startsWith("TRV"))
            Sim = A;
    ASSERT_NE(Sim, nullptr);
    Sim->trigger();
    QTest::qWait(3500);
    M.acStopSession->trigger();
    QTest::qWait(300);
    TQKMainDevice& D = M.Device();
    ASSERT_GE(D.SampleCount, 2);
    ASSERT_FALSE(D.Channels.empty());
    ASSERT_TRUE(M.acPrintData->isEnabled());

    std::vector<TShownReport> Shown;
    const QString Pdf = Dir.filePath("data.pdf");
    M.ReportPreview().OnShown = [&](TQKfoReportPreview& P) {
        TShownReport R;
        R.Caption = P.windowTitle();
        R.Pages = P.PageCount();
        Shown.push_back(R);
        if (Shown.size() == 2) // the data report goes to a PDF file
            EXPECT_TRUE(P.SaveAsPdf(Pdf));
        P.reject();
    };
    M.acPrintConfiguration->trigger();
    M.acPrintData->trigger();
    M.acPrintChart->trigger();
    ASSERT_EQ(Shown.size(), 3u);
    EXPECT_TRUE(Shown[0].Caption.contains("CS"));
    EXPECT_TRUE(Shown[1].Caption.contains("D"));
    EXPECT_TRUE(Shown[2].Caption.contains("Graph"));
    for (const TShownReport& R : Shown)
        EXPECT_GE(R.Pages, 1) << R.Caption.toStdString();
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join('|').toStdString();

    const QString Text = PdfText(Pdf);
    const TQKDevCompMonitoring& First = *D.Channels.front();
    EXPECT_TRUE(Text.contains(First.CompName)) << Text.toStdString();
    EXPECT_TRUE(Text.contains(First.FormatValue(1))) << First.FormatValue(1).toStdString();
    EXPECT_TRUE(Text.contains(FormatDateTime("hh:nn:ss", D.SessionStart + 1.0 / 86400)));

    // The exports: one text file each, columns split by tabs.
    const QString Exported = Dir.filePath("export.txt");
    M.ChooseExportFile = [&] { return Exported; };
    for (QAction* A : {M.acExportData, M.acExportRawData}) {
        QFile::remove(Exported);
        A->trigger();
        QFile F(Exported);
        ASSERT_TRUE(F.open(QIODevice::ReadOnly)) << A->text().toStdString();
        const QList<QByteArray> Lines = F.readAll().split('\n');
        int Head = -1;
        for (int I = 0; I < Lines.size(); ++I)
            if (Lines[I].startsWith("Time [hh:mm:ss]\t"))
                Head = I;
        ASSERT_GE(Head, 0);
        const int Columns = int(Lines[Head].count('\t')) + 1;
        EXPECT_GE(Columns, 2);
        int Rows = 0;
        for (int I = Head + 1; I < Lines.size(); ++I)
            if (!Lines[I].isEmpty()) {
                EXPECT_EQ(int(Lines[I].count('\t')) + 1, Columns);
                ++Rows;
            }
        EXPECT_EQ(Rows, D.SampleCount);
    }
    EXPECT_EQ(Opened.count(Exported), 2);
}

} // namespace
