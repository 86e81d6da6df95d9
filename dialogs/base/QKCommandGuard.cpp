#include "base/QKCommandGuard.h"

#include "base/QKfoControlling.h"
#include "comp/QKDeviceContext.h"

TQKCommandGuard::TQKCommandGuard(TQKfoControlling& Form) : FForm(Form)
{
    if (FForm.FSequenceDepth++ > 0)
        return;
    FForm.BuEnabled(false);
    FForm.Device().SetBusy(true);
}

TQKCommandGuard::~TQKCommandGuard()
{
    if (--FForm.FSequenceDepth > 0)
        return;
    FForm.BuEnabled(true);
    FForm.Device().SetBusy(false);
    FForm.EndSequence();
}
