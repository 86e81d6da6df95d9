// The status flags that the injection sampler's components set ahead of the
// instrument.
#include "QKDeviceContextAdapter.h"

#include "QKDevice.h"

void TQKDeviceContextAdapter::SetStatusFlags(quint8 Flags)
{
    D.SetStatusFlags(Flags);
}
