// velmora3-export: converts logs to text, CSV or NetCDF without a window.
// The batch starts one converting process of this program per log.

#include "QKExportBatch.h"
#include "QKExportInputs.h"
#include "QKExportOneLog.h"
#include "QKExportOptions.h"
#include "QKExportOutputFile.h"
#include "QKExportReport.h"
#include "QKExportStopSignals.h"

#include "QKComponentTypes.h"
#include "core/QKProcessors.h"

#include <QCoreApplication>
#include <QDir>
#include <QLocale>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace {

constexpr int ExitUsage = 2;

void WriteError(const QByteArray& Line)
{
    std::fwrite(Line.constData(), 1, size_t(Line.size()), stderr);
    std::fflush(stderr);
}

int RunOneLog(const TQKExportOptions& O, const QString& Input)
{
    // Stopped, the conversion leaves no half-written file.
    TakeStopSignals([](int Signal) {
        TQKExportOutputFile::RemoveUnfinished();
        std::_Exit(StoppedStatus(Signal));
    });
    // The batch shares the processors among the logs it converts at once: the
    // replay's workers beside those of the other logs only take turns.
    if (O.Threads > 0)
        LimitProcessors(O.Threads);
    RegisterAllComponentTypes();
    TQKOneLogReport Report;
    Report.OnProgress = [](double Share) { WriteError(ProgressLine(Share)); };
    Report.OnMessage = [](const QString& Text) { WriteError(MessageLine(Text)); };
    WriteError(OutcomeLine(ExportOneLog(O, Input, Report)));
    return 0;
}

QString CommandLine(const QStringList& Arguments)
{
    QStringList Quoted;
    for (const QString& A : Arguments)
        Quoted << (A.contains(QLatin1Char(' ')) || A.isEmpty() ? QLatin1Char('"') + A + QLatin1Char('"') : A);
    return Quoted.join(QLatin1Char(' '));
}

} // namespace

int main(int argc, char** argv)
{
    BlockStopSignals();
    QCoreApplication App(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("velmora3-export"));
    QCoreApplication::setApplicationVersion(QStringLiteral(VELMORA_VERSION));
    // Numbers are written with "." whatever the language, as in the window.
    QLocale::setDefault(QLocale::c());
    const QStringList Arguments = QCoreApplication::arguments();
    const TQKParsedCommandLine Parsed = ParseCommandLine(Arguments, QCoreApplication::applicationDirPath());
    if (!Parsed.Options) {
        std::fprintf(Parsed.Usage ? stderr : stdout, "%s\n", Parsed.Text.toLocal8Bit().constData());
        return Parsed.Usage ? ExitUsage : 0;
    }
    TQKExportOptions O = *Parsed.Options;
    if (O.OneLog)
        return O.Inputs.size() == 1 ? RunOneLog(O, O.Inputs.first()) : ExitUsage;

    const TQKExportPlan Plan = PlanExport(O, QDir::currentPath());
    if (!Plan.UsageError.isEmpty()) {
        std::fprintf(stderr, "velmora3-export: %s\nSee velmora3-export --help.\n",
                     Plan.UsageError.toLocal8Bit().constData());
        return ExitUsage;
    }
    O.History = QStringLiteral("velmora3-export " VELMORA_VERSION ": ") + CommandLine(Arguments);
    // Stopped, the batch stops the logs in work, which remove their files, and starts no more.
    TakeStopSignals([](int Signal) {
        QMetaObject::invokeMethod(QCoreApplication::instance(), [Signal] { StopExportBatch(Signal); },
                                  Qt::QueuedConnection);
    });
    // The processors are shared among the logs converted at once; a log
    // alone has them all.
    const int AtOnce = int(std::min<size_t>(size_t(O.Jobs), Plan.Tasks.size()));
    O.Threads = AtOnce > 1 ? std::max(1, QThread::idealThreadCount() / AtOnce) : 0;
    const bool ShowProgress = !O.Quiet && ::isatty(STDERR_FILENO);
    return ReportBatchEnd(RunExportBatch(O, Plan.Tasks, ShowProgress));
}
