#pragma once
// What the device object asks of the controlling dialog shown: reload its
// coefficient edits after a configuration restart, and answer the fields of
// the schedule report. Implemented by the dialogs.

#include <QString>

class TQKControllingFormIntf
{
  public:
    virtual ~TQKControllingFormIntf() = default;
    virtual void RefreshCals() {}
    // One field ("Head1" .. "Head5", "CompName", "Data1" .. "Data5") of row RowNo (from 0).
    virtual void GetScheduleData(const QString& VarName, int RowNo, QString& Value) { Value.clear(); }
};
