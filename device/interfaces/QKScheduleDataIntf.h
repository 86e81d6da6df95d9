#pragma once
// A controlling dialog with a schedule list answers the schedule report's
// fields through this (the report asks the dialog of the selected component).

#include <QString>

class TQKScheduleDataIntf
{
  public:
    virtual ~TQKScheduleDataIntf() = default;
    // VarName: the field ("Head1" .. "Head5", "CompName", "Data1" .. "Data5"); RecNo from 0.
    virtual void GetScheduleData(const QString& VarName, int RecNo, QString& Value) = 0;
};
