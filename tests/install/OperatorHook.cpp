// Plays the operator inside the installed Velmora3, loaded with LD_PRELOAD,
// so that the real program runs through its own main window. The steps come
// from VELMORA_OPERATOR, separated by ',':
//   sim NAME     the "Simulations" menu item NAME
//   wait SECONDS
//   connect      Connect (the steps go on while the search dialog is shown)
//   stop         Stop Session, answered Yes
//   open PATH    Open File, the file dialog answered with PATH
//   report       what the window shows, into VELMORA_OPERATOR_REPORT, with the
//                time since the start and the peak memory so far
//   exit         Exit
// An item that is not enabled yet is waited for. Every message box is
// answered (Yes, else OK) and written to the report.

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

namespace {

constexpr int PollMs = 100;
constexpr qint64 GiveUpMs = 90000;
constexpr int ExitOnError = 3;

const char* const ReportedActions[] = {"acConnect",   "acStopSession",     "acOpenFile",
                                       "acCloseFile", "acControllingMode", "acMonitoringModeView0"};

class TOperator : public QObject
{
  public:
    TOperator()
    {
        FSteps = qEnvironmentVariable("VELMORA_OPERATOR").split(QLatin1Char(','), Qt::SkipEmptyParts);
        FReportPath = qEnvironmentVariable("VELMORA_OPERATOR_REPORT");
        FClock.start();
        connect(&FTimer, &QTimer::timeout, this, &TOperator::Poll);
        FTimer.start(PollMs);
    }

  private:
    void Poll()
    {
        if (FClock.elapsed() > GiveUpMs)
            return Fail(QStringLiteral("gave up waiting"));
        if (AnswerModal())
            return;
        QWidget* Main = MainWindow();
        if (!Main || FClock.elapsed() < FWaitUntil || FSteps.isEmpty())
            return;
        const QString Step = FSteps.first().trimmed();
        const QString Verb = Step.section(QLatin1Char(' '), 0, 0);
        const QString Arg = Step.section(QLatin1Char(' '), 1);
        // Not enabled yet (a loaded machine still connecting): tried again at the next poll.
        if (const QAction* A = StepAction(*Main, Verb); A && !A->isEnabled())
            return;
        FSteps.removeFirst();
        Write(QStringLiteral("step: ") + Step);
        if (Verb == QLatin1String("open"))
            FPendingFile = Arg;
        if (QAction* A = StepAction(*Main, Verb))
            Trigger(A);
        else if (Verb == QLatin1String("sim"))
            Trigger(SimulationItem(*Main, Arg));
        else if (Verb == QLatin1String("wait"))
            FWaitUntil = FClock.elapsed() + qint64(Arg.toDouble() * 1000);
        else if (Verb == QLatin1String("report"))
            Report(*Main);
        else
            Fail(QStringLiteral("unknown step ") + Step);
    }

    // The main window's item a step triggers, or null.
    static QAction* StepAction(QWidget& Main, const QString& Verb)
    {
        const char* Name = Verb == QLatin1String("connect") ? "acConnect"
                           : Verb == QLatin1String("stop")  ? "acStopSession"
                           : Verb == QLatin1String("open")  ? "acOpenFile"
                           : Verb == QLatin1String("exit")  ? "acClose"
                                                            : nullptr;
        return Name ? Main.findChild<QAction*>(QLatin1String(Name)) : nullptr;
    }

    static QWidget* MainWindow()
    {
        for (QWidget* W : QApplication::topLevelWidgets())
            if (W->objectName() == QLatin1String("foMain") && W->isVisible())
                return W;
        return nullptr;
    }

    static QAction* SimulationItem(QWidget& Main, const QString& Name)
    {
        for (QMenu* M : Main.findChildren<QMenu*>())
            if (M->title() == QLatin1String("Simulations"))
                for (QAction* A : M->actions())
                    if (A->text() == Name)
                        return A;
        return nullptr;
    }

    // Queued, so that a modal dialog the action opens does not run inside this poll.
    void Trigger(QAction* A)
    {
        if (!A)
            return Fail(QStringLiteral("no such item"));
        if (!A->isEnabled())
            return Fail(A->objectName() + QStringLiteral(" is disabled"));
        QTimer::singleShot(0, A, &QAction::trigger);
    }

    bool AnswerModal()
    {
        QWidget* M = QApplication::activeModalWidget();
        if (auto* Box = qobject_cast<QMessageBox*>(M)) {
            Write(QStringLiteral("message: ") + Box->text().replace(QLatin1Char('\n'), QLatin1Char(' ')));
            QAbstractButton* B = Box->button(QMessageBox::Yes);
            if (!B)
                B = Box->button(QMessageBox::Ok);
            if (!B && !Box->buttons().isEmpty())
                B = Box->buttons().constFirst();
            if (B)
                B->click();
            return true;
        }
        if (auto* Dialog = qobject_cast<QFileDialog*>(M)) {
            AnswerFileDialog(*Dialog);
            return true;
        }
        // The search runs until it finds the instrument: what the operator
        // does meanwhile (Exit) is played then.
        if (M && M->windowTitle().startsWith(QLatin1String("Searching for external Device")))
            return false;
        return M != nullptr;
    }

    // Types the path into the name field and presses Open, as an operator
    // would: selectFile alone waits for the folder to load in the background
    // and leaves a field that has the focus alone.
    void AnswerFileDialog(QFileDialog& Dialog)
    {
        if (FAnsweredDialog != &Dialog) {
            FAnsweredDialog = &Dialog;
            Write(QStringLiteral("file dialog in: ") + Dialog.directory().path());
        }
        if (FPendingFile.isEmpty())
            return Dialog.reject();
        auto* NameEdit = Dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        if (!NameEdit)
            return Fail(QStringLiteral("the file dialog has no name field"));
        NameEdit->setText(FPendingFile);
        static_cast<QDialog&>(Dialog).accept(); // as the Open button does
        if (!Dialog.isVisible())
            FPendingFile.clear();
    }

    // A field of /proc/self/status in kB ("VmHWM:" the peak resident size).
    static qint64 StatusKb(const char* Key)
    {
        QFile F(QStringLiteral("/proc/self/status"));
        if (!F.open(QIODevice::ReadOnly))
            return -1;
        for (const QByteArray& Line : F.readAll().split('\n'))
            if (Line.startsWith(Key))
                return Line.mid(int(qstrlen(Key))).trimmed().split(' ').value(0).toLongLong();
        return -1;
    }

    void Report(QWidget& Main)
    {
        Write(QStringLiteral("elapsed ms: ") + QString::number(FClock.elapsed()));
        Write(QStringLiteral("peak kB: ") + QString::number(StatusKb("VmHWM:")));
        Write(QStringLiteral("caption: ") + Main.windowTitle());
        QStringList Enabled;
        for (const char* Name : ReportedActions)
            if (QAction* A = Main.findChild<QAction*>(QLatin1String(Name)); A && A->isEnabled())
                Enabled << QLatin1String(Name);
        Write(QStringLiteral("enabled: ") + Enabled.join(QLatin1Char(' ')));
        for (QMenu* M : Main.findChildren<QMenu*>()) {
            if (M->title() == QLatin1String("Last Files"))
                for (QAction* A : M->actions())
                    if (A->isVisible())
                        Write(QStringLiteral("last file: ") + A->text());
            if (M->title() == QLatin1String("Simulations"))
                for (QAction* A : M->actions())
                    Write(QStringLiteral("simulation: ") + A->text());
        }
    }

    void Fail(const QString& Why)
    {
        Write(QStringLiteral("error: ") + Why);
        for (QWidget* W : QApplication::topLevelWidgets())
            if (W->isVisible())
                Write(QStringLiteral("open window: ") + QString::fromLatin1(W->metaObject()->className()) +
                      QLatin1Char(' ') + W->objectName() + QLatin1Char(' ') + W->windowTitle());
        FTimer.stop();
        QCoreApplication::exit(ExitOnError);
    }

    void Write(const QString& Line)
    {
        QFile F(FReportPath);
        if (F.open(QIODevice::Append | QIODevice::Text))
            F.write(Line.toUtf8() + '\n');
    }

    QStringList FSteps;
    QString FReportPath, FPendingFile;
    QTimer FTimer;
    QPointer<QFileDialog> FAnsweredDialog;
    QElapsedTimer FClock;
    qint64 FWaitUntil = 0;
};

void StartOperator()
{
    if (!qEnvironmentVariableIsSet("VELMORA_OPERATOR"))
        return;
    // Once the application object is whole and its loop runs.
    QTimer::singleShot(0, [] { new TOperator(); });
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(StartOperator)
