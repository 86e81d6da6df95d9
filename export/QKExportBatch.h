#pragma once
// The batch: each log converted by a process of its own (this program with
// --one-log), as many at once as --jobs says. A process owns its device
// object and its memory, and a log that brings one down costs only itself.

#include "QKExportInputs.h"
#include "QKExportOptions.h"
#include "QKExportReport.h"

#include <vector>

struct TQKExportResult
{
    QString Input;
    TQKExportOutcome Outcome = TQKExportOutcome::Failed;
};

// Runs the tasks; messages and the progress go to standard error.
std::vector<TQKExportResult> RunExportBatch(const TQKExportOptions& Options,
                                            const std::vector<TQKExportTask>& Tasks, bool ShowProgress);
// Stops the batch that runs (from its own thread): no more logs are started,
// and those in work are stopped, which removes their unfinished files.
void StopExportBatch(int Signal);
// The closing list of the logs not converted completely; the exit status
// (that of the signal which stopped the batch, if one did).
int ReportBatchEnd(const std::vector<TQKExportResult>& Results);
