#pragma once
// What every screenshot scene uses: pictures of windows and menus with their
// captions, answers to the next modal window, and the run's report lines.

#include <QString>
#include <QStringList>
#include <functional>

class QMenu;
class QWidget;
class TfoMain;

constexpr int SettleMs = 400;

extern QString OutFolder;
extern QStringList Report;

// The window's picture under a strip with its caption (Xvfb draws no frames).
void Shot(QWidget& W, const QString& Name);
void ShotMenu(QMenu& M, const QString& Name);
// Answers the next modal window: its picture, then Answer.
void OnNextModal(const QString& Name, std::function<void(QWidget&)> Answer);
void ReportActions(TfoMain& M, const QString& When);
// Ends what an earlier scene left (a running session, an opened file), then
// starts the simulation whose menu entry begins with Caption and waits for
// its first samples; false (and a report line) when there is none.
bool StartSimulation(TfoMain& M, const QString& Caption);
void ShotToolWindows(TfoMain& M, const QString& Prefix);
// Back to the monitoring view, then "Stop Session" with the question's
// picture as ShotName and the answer Yes; the file is closed unless kept.
enum class TAfterStop { CloseFile, KeepFile };
void StopSessionAnswering(TfoMain& M, const QString& ShotName, TAfterStop After = TAfterStop::CloseFile);

// A scene is one walk through the main window. Scenes run in the order of
// their Order number, each on the main window left by the one before.
struct TShotScene
{
    int Order;
    const char* Name;
    std::function<void(TfoMain&)> Run;
};
// Registers a scene at start-up: `static const bool X = RegisterScene({...});`
bool RegisterScene(TShotScene Scene);
void RunScenes(TfoMain& M);
