#include "QKDialogRegistrations.h"

#include "base/QKBaseDialogsRegistration.h"
#include "calibration/QKCalibrationDialogsRegistration.h"
#include "comp/QKControllingFormFactory.h"
#include "manual/QKManualDialogsRegistration.h"
#include "memories/QKMemoryDialogsRegistration.h"
#include "protocols/QKProtocolDialogsRegistration.h"
#include "samplers/QKSamplerDialogsRegistration.h"
#include "schedules/QKScheduleDialogs.h"

void RegisterControllingDialogs()
{
    TQKControllingFormFactory& F = TQKControllingFormFactory::Instance();
    RegisterDisplayOnlyDialogs(F);
    RegisterManualDialogs(F);
    RegisterCalibrationDialogs(F);
    RegisterScheduleDialogs(F);
    RegisterMemoryDialogs(F);
    RegisterProtocolDialogs(F);
    RegisterSamplerDialogs(F);
}
