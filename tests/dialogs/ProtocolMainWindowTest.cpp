// The injection sampler's protocol as an operator reaches it: the demo
// simulation runs in the real main window, controlling mode is entered, the
// protocol memory's dialog reads the simulated records into the protocol
// file, a record gets Addon Data and is printed into the preview, and the
// next session's dialog shows the Addon Data from the file.

#include "DialogsMainWindowFixture.h"

#include "protocols/QKProtocolFile.h"
#include "protocols/QKfo156Controlling.h"
#include "report/QKReportPreview.h"
#include "report/QKfoReportPreview.h"

#include <QAction>
#include <QApplication>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

class ProtocolMainWindow : public TDialogsMainWindowFixture
{
  protected:
    TQKfo156Controlling* OpenProtocolDialog()
    {
        TQKDevComp* C = Component(156);
        if (!C)
            return nullptr;
        C->OpenControllingForm();
        auto* D = dynamic_cast<TQKfo156Controlling*>(C->ControllingForm);
        if (D)
            (void)QTest::qWaitFor([D] { return D->lvFile->topLevelItemCount() > 0; }, 20000);
        return D;
    }
};

TEST_F(ProtocolMainWindow, TheInjectionSamplersProtocolIsReadCompletedAndPrinted)
{
    ASSERT_NO_FATAL_FAILURE(StartInControllingMode("TOVR"));
    TfoMain& M = *Main;
    TQKMainDevice& Device = M.Device();
    QTest::qWait(200);

    TQKfo156Controlling* D = OpenProtocolDialog();
    ASSERT_NE(D, nullptr);
    ASSERT_EQ(D->lvFile->topLevelItemCount(), 2);
    EXPECT_EQ(D->findChild<QLabel*>("laRaw1")->text(), "2");
    EXPECT_EQ(D->ProtocolFileName,
              QKProtocolFile::FileName(Device.LogFolder, Device.DeviceName, Device.IdentNo));
    EXPECT_EQ(QFileInfo(D->ProtocolFileName).size(), 14 + Device.ConfigRecords.size() + 2 * 520);
    EXPECT_EQ(D->findChild<QLabel*>("laUeberschr")->text(), "Time Programming");
    EXPECT_FALSE(D->findChild<QLabel*>("laProgStartT")->text().isEmpty());

    // Addon Data, then "Print": the preview shows the record with them.
    const bool HavePdf = !QStandardPaths::findExecutable("pdftotext").isEmpty();
    const QString Pdf = Dir.filePath("protocol.pdf");
    QString Caption;
    int Pages = 0;
    M.ReportPreview().OnShown = [&](TQKfoReportPreview& P) {
        Caption = P.windowTitle();
        Pages = P.PageCount();
        if (HavePdf)
            EXPECT_TRUE(P.SaveAsPdf(Pdf));
        P.reject();
    };
    D->lvFile->setCurrentItem(D->lvFile->topLevelItem(0));
    QTimer Answer;
    QObject::connect(&Answer, &QTimer::timeout, [&] {
        if (auto* F = qobject_cast<TQKfoZusatzdaten*>(QApplication::activeModalWidget())) {
            Answer.stop();
            QTest::keyClicks(F->edName, "Dora Ahlers");
            QTest::keyClicks(F->Memo1, "Station 4");
            QTest::keyClick(F->Memo1, Qt::Key_Return);
            QTest::keyClicks(F->Memo1, "light swell");
            F->Button1->click();
        }
    });
    Answer.start(20);
    D->buOpenFile->click();
    EXPECT_TRUE(Caption.contains("156")) << Caption.toStdString();
    EXPECT_GE(Pages, 1);
    EXPECT_EQ(D->Rows()[1].Person, "Dora Ahlers");
    EXPECT_EQ(D->Rows()[1].Line2, "light swell");
    EXPECT_EQ(D->lvFile->topLevelItem(0)->text(3), "X");
    if (HavePdf) {
        const QString Text = PdfText(Pdf);
        EXPECT_TRUE(Text.contains("Dora Ahlers")) << Text.toStdString();
        EXPECT_TRUE(Text.contains("TOVRINDAL (TOVR)")) << Text.toStdString();
    }

    // Another component's dialog frees this one; opened again it reads the file.
    if (TQKDevComp* Other = Component(157)) {
        Other->OpenControllingForm();
        QTest::qWait(100);
    }
    D = OpenProtocolDialog();
    ASSERT_NE(D, nullptr);
    ASSERT_EQ(D->Rows().size(), 2);
    EXPECT_EQ(D->Rows()[1].Person, "Dora Ahlers");
    EXPECT_EQ(D->LastPerson, "Dora Ahlers");
    EXPECT_FALSE(Device.Busy);
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join('|').toStdString();

    M.acStopSession->trigger();
    QTest::qWait(200);
}

} // namespace
