#pragma once
// What the device object asks of the controlling dialog shown: reload its
// coefficient edits after a configuration restart. Implemented by the
// dialogs; the schedule report's fields come through TQKScheduleDataIntf.

class TQKControllingFormIntf
{
  public:
    virtual ~TQKControllingFormIntf() = default;
    virtual void RefreshCals() {}
};
