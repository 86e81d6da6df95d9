#pragma once
// What the device object asks of the controlling dialog shown: reload its
// coefficient edits after a configuration restart, switch its command
// controls after the connection has changed. Implemented by the
// dialogs; the schedule report's fields come through TQKScheduleDataIntf.

class TQKControllingFormIntf
{
  public:
    virtual ~TQKControllingFormIntf() = default;
    virtual void RefreshCals() {}
    virtual void BuEnabled(bool Enable) {}
};
