#include "base/QKCommandGuard.h"

#include "base/QKfoControlling.h"

TQKCommandGuard::TQKCommandGuard(TQKfoControlling& Form) : FForm(Form)
{
    if (FForm.FSequenceDepth++ > 0)
        return;
    FBusy.emplace(FForm.Device());
    FForm.BuEnabled(false);
}

TQKCommandGuard::~TQKCommandGuard()
{
    if (--FForm.FSequenceDepth > 0)
        return;
    FForm.BuEnabled(true);
    FBusy.reset();
    FForm.EndSequence();
}
