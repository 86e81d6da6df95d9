#include "QKExportBatch.h"

#include "QKExportProgress.h"
#include "QKExportStopSignals.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>
#include <cstdio>
#include <cstring>
#include <memory>

namespace {

constexpr int ExitIncomplete = 1;

class TBatch;
// The batch that runs, and the signal that stopped it.
TBatch* Running = nullptr;
int StoppedBy = 0;

QString Told(const QString& Input, const QString& Text)
{
    return QStringLiteral("velmora3-export: ") + Input + QStringLiteral(": ") + Text;
}

// One converting process and what it reported.
struct TRun
{
    size_t Task = 0;
    std::unique_ptr<QProcess> Process;
    QByteArray Pending; // standard error not yet a whole line
    double Share = 0;
    bool Reported = false;
    TQKExportOutcome Outcome = TQKExportOutcome::Failed;
};

class TBatch
{
  public:
    TBatch(const TQKExportOptions& O, const std::vector<TQKExportTask>& Tasks, bool ShowProgress)
        : FOptions(O), FTasks(Tasks), FProgress(ShowProgress, int(Tasks.size())), FResults(Tasks.size())
    {
        for (size_t I = 0; I < Tasks.size(); ++I)
            FResults[I].Input = Tasks[I].Input;
    }

    std::vector<TQKExportResult> Run()
    {
        Running = this;
        while (FNext < FTasks.size() && int(FRuns.size()) < FOptions.Jobs)
            StartNext();
        if (!FRuns.empty())
            FLoop.exec();
        Running = nullptr;
        FProgress.Finish();
        return FResults;
    }
    void Stop()
    {
        FNext = FTasks.size();
        for (const std::unique_ptr<TRun>& R : FRuns)
            R->Process->terminate();
        if (FRuns.empty())
            FLoop.quit();
    }

  private:
    void StartNext()
    {
        while (FNext < FTasks.size()) {
            const size_t I = FNext++;
            const TQKExportTask& T = FTasks[I];
            if (!T.Error.isEmpty()) {
                FProgress.Print(Told(T.Input, T.Error));
                Done(I, TQKExportOutcome::Failed);
                continue;
            }
            auto R = std::make_unique<TRun>();
            R->Task = I;
            R->Process = std::make_unique<QProcess>();
            QProcess* P = R->Process.get();
            // Standard output is the data with -o -.
            P->setProcessChannelMode(QProcess::ForwardedOutputChannel);
            P->setInputChannelMode(QProcess::ForwardedInputChannel);
            TRun* Raw = R.get();
            QObject::connect(P, &QProcess::readyReadStandardError, [this, Raw] { ReadReports(*Raw); });
            QObject::connect(P, &QProcess::finished, [this, Raw](int Code, QProcess::ExitStatus Status) {
                Finished(*Raw, Code, Status);
            });
            QObject::connect(P, &QProcess::errorOccurred, [this, Raw](QProcess::ProcessError E) {
                if (E == QProcess::FailedToStart)
                    Finished(*Raw, -1, QProcess::CrashExit);
            });
            FRuns.push_back(std::move(R));
            P->start(QCoreApplication::applicationFilePath(), OneLogArguments(FOptions, T.Input, T.Output));
            ShowProgress();
            return;
        }
        if (FRuns.empty())
            FLoop.quit();
    }

    void ReadReports(TRun& R)
    {
        R.Pending += R.Process->readAllStandardError();
        for (qsizetype End = R.Pending.indexOf('\n'); End >= 0; End = R.Pending.indexOf('\n')) {
            const QByteArray Line = R.Pending.left(End);
            R.Pending.remove(0, End + 1);
            HandleLine(R, Line);
        }
    }

    void HandleLine(TRun& R, const QByteArray& Line)
    {
        const QString& Input = FTasks[R.Task].Input;
        const std::optional<TQKReportLine> Report = ParseReportLine(Line);
        if (!Report) {
            // Whatever else the process printed, as it stands.
            FProgress.Print(QString::fromLocal8Bit(Line));
            return;
        }
        switch (Report->Kind) {
        case TQKReportLine::Progress:
            R.Share = Report->Share;
            ShowProgress();
            break;
        case TQKReportLine::Message:
            FProgress.Print(Told(Input, Report->Text));
            break;
        case TQKReportLine::Outcome:
            R.Reported = true;
            R.Outcome = Report->Result;
            break;
        }
    }

    void Finished(TRun& R, int Code, QProcess::ExitStatus Status)
    {
        if (!R.Process)
            return;
        ReadReports(R);
        if (!R.Pending.isEmpty())
            HandleLine(R, std::exchange(R.Pending, QByteArray()));
        const QString& Input = FTasks[R.Task].Input;
        if (!R.Reported && !StoppedBy) {
            FProgress.Print(
                Told(Input, Status == QProcess::CrashExit
                                ? QStringLiteral("the converting process ended abnormally (%1)")
                                      .arg(R.Process->errorString())
                                : QStringLiteral("the converting process ended with status %1").arg(Code)));
            R.Outcome = TQKExportOutcome::Failed;
        }
        const size_t Task = R.Task;
        const TQKExportOutcome Outcome = R.Outcome;
        // Deleted once its signal has returned; the run is no longer in work.
        R.Process.release()->deleteLater();
        std::erase_if(FRuns, [&R](const std::unique_ptr<TRun>& Run) { return Run.get() == &R; });
        Done(Task, Outcome);
        StartNext();
        if (FRuns.empty() && FNext >= FTasks.size())
            FLoop.quit();
    }

    void Done(size_t Task, TQKExportOutcome Outcome)
    {
        FResults[Task].Outcome = Outcome;
        ++FDone;
        ShowProgress();
    }

    void ShowProgress()
    {
        double InWork = 0;
        for (const std::unique_ptr<TRun>& R : FRuns)
            InWork += R->Share;
        FProgress.Update(FDone, InWork,
                         FRuns.empty() ? QString() : QFileInfo(FTasks[FRuns.front()->Task].Input).fileName());
    }

    const TQKExportOptions& FOptions;
    const std::vector<TQKExportTask>& FTasks;
    TQKExportProgress FProgress;
    std::vector<TQKExportResult> FResults;
    std::vector<std::unique_ptr<TRun>> FRuns;
    size_t FNext = 0;
    int FDone = 0;
    QEventLoop FLoop;
};

} // namespace

std::vector<TQKExportResult> RunExportBatch(const TQKExportOptions& Options,
                                            const std::vector<TQKExportTask>& Tasks, bool ShowProgress)
{
    TBatch Batch(Options, Tasks, ShowProgress);
    return Batch.Run();
}

void StopExportBatch(int Signal)
{
    if (StoppedBy)
        return;
    StoppedBy = Signal;
    if (Running)
        Running->Stop();
}

int ReportBatchEnd(const std::vector<TQKExportResult>& Results)
{
    int Incomplete = 0;
    for (const TQKExportResult& R : Results)
        Incomplete += R.Outcome != TQKExportOutcome::Converted;
    if (StoppedBy) {
        std::fprintf(stderr, "velmora3-export: stopped (%s); %d of %d logs converted completely.\n",
                     strsignal(StoppedBy), int(Results.size()) - Incomplete, int(Results.size()));
        return StoppedStatus(StoppedBy);
    }
    if (Incomplete == 0)
        return 0;
    std::fprintf(stderr, "velmora3-export: %d of %d logs not converted completely:\n", Incomplete,
                 int(Results.size()));
    for (const TQKExportResult& R : Results)
        if (R.Outcome != TQKExportOutcome::Converted)
            std::fprintf(stderr, "  %s: %s\n", R.Input.toLocal8Bit().constData(),
                         OutcomeName(R.Outcome).toLocal8Bit().constData());
    return ExitIncomplete;
}
