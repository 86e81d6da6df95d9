#pragma once
// The program's serial-port object: a port name and a baud rate, open and
// close, send byte strings, and a hand-over to the owner whenever bytes have
// arrived. Everything runs in the GUI thread: the port's readyRead plays the
// read thread's synchronous hand-over (OnData), a port error closes the port
// and is reported through OnError.

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>
#include <vector>

class QSerialPort;
class QTimer;

// The serial ports present, as comma text ("ttyS0,ttyUSB0").
QString GetSerialPortNames();

// Where the port names come from; tests install a fixed list. An empty
// function restores the system's list.
using TSerialPortLister = std::function<QStringList()>;
void SetSerialPortLister(TSerialPortLister Lister);

// Start-up reads the system's list several times within moments; one scan,
// begun in the background at launch, answers them all until the start-up
// ends. An installed lister still comes first.
void BeginStartupPortList();
void EndStartupPortList();

// Comma text as the settings and lists use it: items with blanks, commas or
// quotes are quoted, quotes doubled.
QString ToCommaText(const QStringList& Items);
QStringList FromCommaText(const QString& Text);

class TSerialC : public QObject
{
    Q_OBJECT
  public:
    explicit TSerialC(QObject* Parent = nullptr);
    ~TSerialC() override;

    // Set by the owner before Open (0 until then: such a port never opens).
    int Baudrate = 0;
    // The 20 baud rates offered in the port dialogs, "50" ... "921600".
    QStringList BaudList;
    // The port names present when last refreshed.
    QStringList PortList;

    // New bytes are waiting; read them with ReadAll.
    std::function<void()> OnData;
    // A port error closed the port; Message describes the error.
    std::function<void(TSerialC* Sender, const QString& Message)> OnError;

    QString PortName() const { return FPortName; }
    // The name last given to SetPort, kept when it named no port present, so
    // that a failure can say which port was tried.
    QString RequestedPortName() const { return FRequestedPortName; }
    bool PortOpen() const { return FPortOpen; }

    // Keeps Name when it occurs in the list of ports present (a substring
    // test) or when it is an existing device path such as /dev/pts/7;
    // otherwise clears the port name.
    void SetPort(const QString& Name);
    void RefreshPortList();
    QString GetPortList() const;

    // Opens PortName at Baudrate, 8N1, no flow control. Does nothing when no
    // name is set or the port is open already; a missing or busy port, or a
    // baud rate the port cannot take, leaves it closed without a message.
    void Open();
    // Lets pending output go out (briefly), purges, closes and frees the port.
    // Safe when closed.
    void Close();
    // Writes Data while the port is open; dropped silently otherwise.
    void Send(const QByteArray& Data);
    // Every byte received so far, without waiting; throws
    // std::runtime_error on a closed port.
    QByteArray ReadAll();

  private:
    void HandOver();
    void PortErrorOccurred(int Error);
    void HandleError();
    void CheckLine();
    void FreePort(QSerialPort* Port);
    void FreeClosedPorts();

    QString FPortName;
    QString FRequestedPortName;
    bool FPortOpen = false;
    QSerialPort* FPort = nullptr;
    QTimer* FLineCheck = nullptr;
    bool FInHandOver = false;
    bool FHandOverQueued = false;
    // Closed inside the hand-over; freed once it has returned.
    std::vector<QSerialPort*> FClosedPorts;
    // The error code taken over from the port, handled once in the GUI thread.
    std::atomic<int> FLastError{0};
    QString FLastErrorText;
};
