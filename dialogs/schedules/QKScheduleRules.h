#pragma once
// What the three programming dialog families share without their widgets:
// the component and its device, the parameter read and write of the
// instrument, the messages to the operator and the export header.

#include "comp/QKDevComp.h"

#include <QStringList>
#include <functional>

class TQKScheduleHostIntf;

class TQKScheduleRules
{
  public:
    explicit TQKScheduleRules(TQKDevComp& Comp);
    virtual ~TQKScheduleRules() = default;

    TQKDevComp& Comp;
    TQKDeviceContext& Device() const { return Comp.Device; }
    quint16 Type() const { return Comp.CompType; }
    bool Connected() const { return Comp.Device.DeviceConnected(); }
    int TripPosition() const;
    int TripPositionCount() const;
    // Null in a session without the device object (tests of the rules).
    TQKScheduleHostIntf* Host() const;

    // The operator's messages; unset they go nowhere.
    std::function<void(const QString& Text)> ShowError;
    std::function<void(const QString& Text)> ShowInformation;

    QString ExportHeader(const QString& Title) const;
    // The report's fields; names a family does not answer stay empty.
    virtual QString ScheduleData(const QString& VarName, int RowNo) const = 0;
    virtual QStringList ExportLines() const = 0;
    // Rows of the schedule report.
    virtual int ReportRows() const = 0;

  protected:
    // cmdGetParameter of Index; true when answered (the reply is in LastReply).
    bool ReadParameter(quint8 Index);
    bool WriteParameter(quint8 Index, const QByteArray& Value);
    void Error(const QString& Text) const;
    void Information(const QString& Text) const;
    // Tells the operator that an unread value ("Net 3") keeps the schedule
    // from the instrument.
    void RefuseUnread(const QString& What) const;
};

extern const QString ProgrammingSucceededText;
