// Drives the main window through a simulated session as an operator would
// and saves a picture of every window on the way (run under xvfb-run):
//   VelmoraScreenshots OUTPUT_FOLDER
// The data folder comes from "Data.txt" beside this program, as for Velmora3.

#include "QKMainDevice.h"
#include "QKComponentTypes.h"
#include "QKReadDataFolder.h"
#include "QKfoComponents.h"
#include "QKfoDiagram.h"
#include "QKfoValue.h"
#include "unMain.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QPointer>
#include <QTest>
#include <QTextStream>
#include <QTimer>
#include <cstdio>

namespace {

// Runs the main window through one scripted session in a single thread and leaves numbered
// pictures plus a text report. RunSession triggers the window's own menu actions and waits in
// between with the event loop running, so that timers and repaints go on. Shot, ShotMenu and
// ReportActions append their findings to the shared Report, which main writes out at the end.
// Before an action that may open a modal window, OnNextModal has to be armed, because a modal loop
// would hold up the script until something answers it.
constexpr int TitleHeight = 22;
constexpr int SettleMs = 400;

QString OutFolder;
QStringList Report;

// The window's picture under a strip with its caption (Xvfb draws no frames).
void Shot(QWidget& W, const QString& Name)
{
    const QPixmap Body = W.grab();
    // The image is 22 pixels taller than the window; the body is drawn below that strip, so the
    // caption covers none of it.
    QImage Img(Body.width(), Body.height() + TitleHeight, QImage::Format_RGB32);
    Img.fill(QColor(60, 80, 120));
    QPainter P(&Img);
    P.setPen(Qt::white);
    P.drawText(QRect(6, 0, Img.width() - 12, TitleHeight), Qt::AlignVCenter, W.windowTitle());
    P.drawPixmap(0, TitleHeight, Body);
    // Painting has to be finished before the image is saved.
    P.end();
    const QString File = QDir(OutFolder).filePath(Name + QStringLiteral(".png"));
    Img.save(File);
    Report << Name + QStringLiteral(": \"") + W.windowTitle() + QStringLiteral("\"");
}

void ShotMenu(QMenu& M, const QString& Name)
{
    if (M.actions().isEmpty()) {
        Report << Name + QStringLiteral(": empty");
        return;
    }
    // popup() returns at once, where exec() would block until the menu closes, so the picture can
    // be taken from here.
    M.popup(QPoint(40, 40));
    QTest::qWait(SettleMs);
    Shot(M, Name);
    M.hide();
}

// Answers the next modal window: its picture, then Answer.
void OnNextModal(const QString& Name, std::function<void(QWidget&)> Answer)
{
    // The timer fires inside the modal window's own event loop. Name and Answer are captured by
    // value because this function has returned by then.
    QTimer::singleShot(SettleMs, [Name, Answer] {
        QWidget* W = QApplication::activeModalWidget();
        if (!W) {
            Report << Name + QStringLiteral(": no window came");
            return;
        }
        // The picture comes first, as Answer usually closes the window.
        Shot(*W, Name);
        Answer(*W);
        // A window the answer did not close is closed, so the run goes on.
        QTimer::singleShot(3 * SettleMs, [W = QPointer<QWidget>(W), Name] {
            // The pointer is null if the window has been destroyed meanwhile, and a different
            // modal window that is now active is left alone. The check comes 1200 ms after Answer
            // returns.
            if (W && W == QApplication::activeModalWidget()) {
                Report << Name + QStringLiteral(": still open, cancelled");
                if (auto* D = qobject_cast<QDialog*>(W.data()))
                    D->reject();
            }
        });
    });
}

// Adds one report line with the names of the enabled actions at this stage, which shows how the
// program's state changes between the steps.
void ReportActions(TfoMain& M, const QString& When)
{
    QStringList On;
    for (QAction* A : M.findChildren<QAction*>())
        if (A->isEnabled() && A->objectName().startsWith(QStringLiteral("ac")))
            On << A->objectName();
    // Sorted, so the line does not depend on the order of the object tree.
    On.sort();
    Report << When + QStringLiteral(" enabled: ") + On.join(QLatin1Char(' '));
}

void ShotToolWindows(TfoMain& M, const QString& Prefix)
{
    if (M.ComponentsWindow && M.ComponentsWindow->isVisible())
        Shot(*M.ComponentsWindow, Prefix + QStringLiteral("-components"));
    if (M.DiagramWindow && M.DiagramWindow->isVisible())
        Shot(*M.DiagramWindow, Prefix + QStringLiteral("-diagram"));
    // Counts visible value windows only, so the picture numbers run from 1 without gaps.
    int N = 0;
    for (TQKfoValue* V : M.findChildren<TQKfoValue*>())
        if (V->isVisible())
            Shot(*V, Prefix + QStringLiteral("-value%1").arg(++N));
}

void RunSession(TfoMain& M)
{
    const QList<QAction*> Sims = M.mmSimulations->actions();
    // Without a simulation only the session is left out; main still takes the last picture and
    // writes the report.
    if (Sims.isEmpty()) {
        Report << QStringLiteral("no simulation in the data folder: session skipped");
        return;
    }
    // A monitoring instrument (a graph and values) when there is one.
    QAction* Sim = Sims.first();
    // The loop does not stop at a match: the last "TRV" entry wins, and without one the first
    // entry stays chosen.
    for (QAction* A : Sims)
        if (A->text().startsWith(QStringLiteral("TRV")))
            Sim = A;
    Report << QStringLiteral("simulation: ") + Sim->text();
    Sim->trigger();
    QTest::qWait(3500);
    Shot(M, QStringLiteral("04-simulation-main"));
    // A second picture about a second after the first catches the other phase of anything that
    // blinks.
    QTest::qWait(1000);
    Shot(M, QStringLiteral("05-simulation-main-blink"));
    ReportActions(M, QStringLiteral("simulation"));
    ShotToolWindows(M, QStringLiteral("06-simulation"));

    // Space: a comment at the newest sample.
    OnNextModal(QStringLiteral("07-comment-editor"), [](QWidget& W) {
        if (auto* D = qobject_cast<QDialog*>(&W))
            D->accept();
    });
    QTest::keyClick(&M, Qt::Key_Space);
    // 800 ms outlasts the 400 ms timer of OnNextModal, even if the key click returns before the
    // editor is answered.
    QTest::qWait(2 * SettleMs);
    ShotMenu(*M.mmComments, QStringLiteral("08-comments-menu"));

    // Put together while the session still runs, for reopening the file further down. No separator
    // is inserted, so LogFolder has to end with one.
    const QString Log = M.Device().LogFolder + M.Device().LogFileName + QStringLiteral(".qkl");
    OnNextModal(QStringLiteral("09-stop-question"), [](QWidget& W) {
        if (auto* B = qobject_cast<QMessageBox*>(&W))
            B->button(QMessageBox::Yes)->click();
    });
    M.acStopSession->trigger();
    QTest::qWait(SettleMs);
    ReportActions(M, QStringLiteral("stopped"));
    Shot(M, QStringLiteral("10-stopped-main"));

    M.acCloseFile->trigger();
    QTest::qWait(SettleMs);
    Shot(M, QStringLiteral("11-closed-main"));
    Report << QStringLiteral("session log: ") + Log;
    OnNextModal(QStringLiteral("12-open-dialog"), [Log](QWidget& W) {
        if (auto* D = qobject_cast<QFileDialog*>(&W)) {
            // Typed into the file name field, as an operator would.
            if (auto* Name = D->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
                Name->setText(Log);
            // accept() is protected in QFileDialog but public in QDialog. It is virtual, so the
            // file dialog's own version still runs.
            static_cast<QDialog*>(D)->accept();
        }
    });
    M.acOpenFile->trigger();
    QTest::qWait(2 * SettleMs);
    ReportActions(M, QStringLiteral("opened"));
    Shot(M, QStringLiteral("13-opened-main"));
    ShotToolWindows(M, QStringLiteral("14-opened"));
}

} // namespace

int main(int argc, char** argv)
{
    QApplication App(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Velmora"));
    OutFolder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("screenshots");
    // QImage::save() does not create missing folders.
    QDir().mkpath(OutFolder);
    const TQKDataFolderResult Folder = ReadDataFolder(QApplication::applicationDirPath());
    if (!Folder.Ok) {
        std::fprintf(stderr, "%s\n", qPrintable(Folder.Message));
        return 1;
    }
    // The component types register here as in Velmora3's main().
    RegisterAllComponentTypes();
    TfoMain Main(QApplication::applicationDirPath(), Folder.DataFolder);
    Main.show();
    QTest::qWait(SettleMs);
    Shot(Main, QStringLiteral("01-main-start"));
    ShotMenu(*Main.mmFile, QStringLiteral("02-file-menu"));
    ShotMenu(*Main.mmSimulations, QStringLiteral("03-simulations-menu"));
    ReportActions(Main, QStringLiteral("start"));
    RunSession(Main);

    OnNextModal(QStringLiteral("15-about"), [](QWidget& W) {
        if (auto* D = qobject_cast<QDialog*>(&W))
            D->accept();
    });
    Main.acAbout->trigger();

    QFile R(QDir(OutFolder).filePath(QStringLiteral("report.txt")));
    // If the file cannot be opened, the report still reaches standard output below.
    if (R.open(QIODevice::WriteOnly)) {
        QTextStream S(&R);
        S << Report.join(QLatin1Char('\n')) << '\n';
    }
    std::printf("%s\n", qPrintable(Report.join(QLatin1Char('\n'))));
    return 0;
}
