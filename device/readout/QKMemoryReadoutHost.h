#pragma once
// What a memory read-out needs of its surroundings: the instrument's
// transactions, the offline-log writers and the screen (messages, progress,
// the window messages that run between blocks). The memory dialogs implement
// it over the device object; tests use a fake.

#include "core/QKFunctions.h"

#include <QByteArray>
#include <QString>

class TQKMemoryReadoutHost
{
  public:
    virtual ~TQKMemoryReadoutHost() = default;

    // 1 = success; the reply (address, code, data) is then in LastReply.
    virtual int SendCommand(const QByteArray& Payload) = 0;
    virtual QByteArray LastReply() const = 0;
    virtual bool DeviceConnected() const = 0;
    virtual int RecordSize() const = 0;

    virtual bool WriteOfflineLog(const QByteArray& MemoryData, TDateTime StartTime) = 0;
    virtual bool WriteOfflineLogWithConfig(const QByteArray& CoefficientBytes, const QByteArray& MemoryData,
                                           TDateTime StartTime) = 0;
    virtual bool OfflineLogExists(const QString& TimeText) const = 0;

    virtual void ShowMessage(const QString& Text) = 0;
    virtual void Progress(int Position, int Maximum) = 0;
    // Lets the window messages run; a cancel click arrives here.
    virtual void ProcessMessages() = 0;
    virtual bool Cancelled() const = 0;
};
