#include "base/QKCommandGuard.h"

#include "base/QKfoControlling.h"
#include "comp/QKDeviceContext.h"

TQKCommandGuard::TQKCommandGuard(TQKfoControlling& Form) : FForm(&Form), FDevice(Form.Device())
{
    if (FForm->FSequenceDepth++ > 0)
        return;
    FForm->BuEnabled(false);
    FDevice.SetBusy(true);
}

TQKCommandGuard::TQKCommandGuard(TQKDeviceContext& Device) : FDevice(Device), FWasBusy(Device.Busy())
{
    FDevice.SetBusy(true);
}

TQKCommandGuard::~TQKCommandGuard()
{
    if (!FForm) {
        FDevice.SetBusy(FWasBusy);
        return;
    }
    if (--FForm->FSequenceDepth > 0)
        return;
    FForm->BuEnabled(true);
    FDevice.SetBusy(false);
    FForm->EndSequence();
}
