#pragma once
// Which groups of the main window's actions are on in each situation of the
// program, as one table that the window applies.

#include <QtGlobal>

enum class TQKMainSituation {
    Idle,       // at start and after a file was closed
    Session,    // connected (online) or a simulation running
    Stopped,    // the session was stopped, its log still shown
    FileOpened, // a log file was opened
};

struct TQKSituationStates
{
    TQKMainSituation Situation;
    bool ConnectGroup; // Connect, Open File, the recent files, Simulations
    bool StopSession;
    bool ViewGroup;    // Controlling Mode, the views (by the view rule), Print Configuration
    bool OfflineGroup; // Close File, the exports, Print Graph / Data / Raw Data
};

const TQKSituationStates& SituationStates(TQKMainSituation Situation);

// The view actions: Time-Depending Graph and Table need the monitoring views,
// the Pressure-Depending Graph also a pressure channel.
struct TQKViewRule
{
    bool TimeGraph;
    bool PressureGraph;
    bool Table;
};
TQKViewRule ViewRule(bool MonitoringAllowed, bool PressureSensorExists);
