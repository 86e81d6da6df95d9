/*
 * Ties each type number to a function that creates its programming dialog, so the factory can
 * build one without knowing the dialog classes. Another type is served by adding its number to the
 * list of the dialog that fits it.
 */
#include "schedules/QKScheduleDialogs.h"

#include "comp/QKControllingFormFactory.h"
#include "schedules/QKfoIntervalControlling.h"
#include "schedules/QKfoPressureControlling.h"
#include "schedules/QKfoRealTimeControlling.h"

namespace {
template <class TDialog> void RegisterEach(TQKControllingFormFactory& F, std::initializer_list<quint16> Types)
{
    for (quint16 T : Types)
        F.Register(T, [](TQKDevComp& C) -> TQKForm* { return new TDialog(C); });
}
} // namespace

void RegisterScheduleDialogs(TQKControllingFormFactory& Factory)
{
    RegisterEach<TQKfoRealTimeControlling>(Factory, {119, 120, 121, 122});
    RegisterEach<TQKfoPressureControlling>(Factory, {125, 126, 127, 166, 163, 165, 169});
    RegisterEach<TQKfoIntervalControlling>(Factory, {149, 150, 167, 184});
}
