#include "main/QKMainActionTable.h"

namespace {

constexpr TQKSituationStates Table[] = {
    // situation                      connect stop   views  offline
    {TQKMainSituation::Idle, true, false, false, false},
    {TQKMainSituation::Session, false, true, true, false},
    {TQKMainSituation::Stopped, false, false, true, true},
    {TQKMainSituation::FileOpened, false, false, true, true},
};

} // namespace

const TQKSituationStates& SituationStates(TQKMainSituation Situation)
{
    for (const TQKSituationStates& Row : Table)
        if (Row.Situation == Situation)
            return Row;
    return Table[0];
}

TQKViewRule ViewRule(bool MonitoringAllowed, bool PressureSensorExists)
{
    return TQKViewRule{MonitoringAllowed, MonitoringAllowed && PressureSensorExists, MonitoringAllowed};
}
