#pragma once
// What the protocol memory dialogs ask of the device object beyond the
// components' context: what their protocol file is named and begins with,
// and the protocol reports. The object that implements the device context
// implements this too; the dialogs find it with a dynamic_cast.

#include <QByteArray>
#include <QString>
#include <functional>

class TdmPrint;

// The protocol file File > Open opened, and the protocol memory whose rows it
// holds: that memory's dialog shows and writes this file and no other, the
// other memories show nothing. Empty and 0 when no protocol file is open.
struct TOpenedProtocolFile
{
    QString FileName;
    quint16 MemoryType = 0;
};

class TQKProtocolHostIntf
{
  public:
    virtual ~TQKProtocolHostIntf() = default;
    // The folder of the logs, ending in "/".
    virtual QString LogFolder() const = 0;
    virtual QString DeviceName() const = 0;
    // The configuration records of the present connection.
    virtual QByteArray ConfigRecords() const = 0;
    virtual bool SimulatorActive() const = 0;
    virtual TOpenedProtocolFile OpenedProtocolFile() const = 0;
    // Prints with the data folder's template: Setup fills the print module,
    // then the preview is shown. Nothing is printed without the template.
    virtual void PrintProtocol(const QString& TemplateName, const std::function<void(TdmPrint&)>& Setup) = 0;
};
