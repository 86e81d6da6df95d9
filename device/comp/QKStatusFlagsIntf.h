#pragma once
// Setting the status flags of device type 15 ahead of the instrument: the
// components of the injection sampler set the flag of the action they start
// so that buttons and dialogs change at once; the device then ignores the
// next differing status byte once (the instrument may still report the state
// before the action). The object that implements the device context
// implements this too; the types find it with a dynamic_cast.

#include "comp/QKDeviceContext.h"

class TQKStatusFlagsIntf
{
  public:
    virtual ~TQKStatusFlagsIntf() = default;
    // Applies Flags when they differ from StatusFlags, then sets StatusGuard.
    virtual void SetStatusFlags(quint8 Flags) = 0;
};

inline TQKStatusFlagsIntf* StatusFlagsControl(TQKDeviceContext& Device)
{
    return dynamic_cast<TQKStatusFlagsIntf*>(&Device);
}
