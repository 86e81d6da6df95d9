#include "link/QKSerial.h"

#include <QDeadlineTimer>
#include <QDebug>
#include <QFileInfo>
#include <QSerialPort>
#include <QSerialPortInfo>
#include <QThread>
#include <QTimer>
#include <future>
#include <poll.h>
#include <stdexcept>
#include <sys/ioctl.h>
#include <utility>

namespace {

// The read thread of old waited 100 ms per round for bytes or an error.
constexpr int LineCheckMs = 100;
// Close lets pending output drain this long at most.
constexpr int CloseDrainMs = 200;

const char* const BaudRates[] = {"50",     "110",    "150",    "300",    "600",    "1200",  "2400",
                                 "4800",   "9600",   "14400",  "19200",  "38400",  "56000", "57600",
                                 "115200", "128000", "230400", "256000", "460800", "921600"};

const QString DevicePathPrefix = QStringLiteral("/dev/");
const QString HangUpText = QStringLiteral("The serial line was hung up");

TSerialPortLister& InstalledLister()
{
    static TSerialPortLister Lister;
    return Lister;
}

QStringList SystemPortNames()
{
    QStringList Names;
    for (const QSerialPortInfo& Info : QSerialPortInfo::availablePorts())
        Names << Info.portName();
    return Names;
}

// The start-up's one scan; not valid outside the start-up.
std::shared_future<QStringList>& StartupPortList()
{
    static std::shared_future<QStringList> List;
    return List;
}

QStringList PresentPortNames()
{
    const std::shared_future<QStringList>& List = StartupPortList();
    return List.valid() ? List.get() : SystemPortNames();
}

bool IsDevicePath(const QString& Name)
{
    return Name.startsWith(DevicePathPrefix) && QFileInfo::exists(Name);
}

bool NeedsQuotes(const QString& Item)
{
    if (Item.isEmpty())
        return true;
    for (const QChar C : Item)
        if (C.unicode() <= ' ' || C == QLatin1Char(',') || C == QLatin1Char('"'))
            return true;
    return false;
}

// Errors that mean the line is gone or broken; the others belong to a
// single call (open, configure, a time-out) and are handled there.
bool IsLineError(int Error)
{
    switch (Error) {
    case QSerialPort::ResourceError:
    case QSerialPort::ReadError:
    case QSerialPort::WriteError:
    case QSerialPort::UnknownError:
    case QSerialPort::DeviceNotFoundError:
        return true;
    default:
        return false;
    }
}

// Lets what was sent go out before the port closes: first from the port's
// own buffer into the driver, then out of the driver, each briefly at most.
void DrainOutput(QSerialPort& Port)
{
    QDeadlineTimer Deadline(CloseDrainMs);
    while (Port.bytesToWrite() > 0 && !Deadline.hasExpired())
        if (!Port.waitForBytesWritten(static_cast<int>(Deadline.remainingTime())))
            break;
    int Queued = 0;
    while (::ioctl(Port.handle(), TIOCOUTQ, &Queued) == 0 && Queued > 0 && !Deadline.hasExpired())
        QThread::msleep(1);
}

// A hung-up line (adapter removed, far end of a pseudo-terminal closed) polls
// as hung up for good; whatever the kernel still held is gone with it.
bool LineHungUp(const QSerialPort& Port)
{
    pollfd P{static_cast<int>(Port.handle()), POLLIN, 0};
    return ::poll(&P, 1, 0) > 0 && (P.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
}

} // namespace

void SetSerialPortLister(TSerialPortLister Lister)
{
    InstalledLister() = std::move(Lister);
}

void BeginStartupPortList()
{
    StartupPortList() = std::async(std::launch::async, SystemPortNames).share();
}

void EndStartupPortList()
{
    StartupPortList() = {};
}

QString ToCommaText(const QStringList& Items)
{
    QStringList Parts;
    for (const QString& Item : Items) {
        if (NeedsQuotes(Item))
            Parts << QLatin1Char('"') + QString(Item).replace(QLatin1String("\""), QLatin1String("\"\"")) +
                         QLatin1Char('"');
        else
            Parts << Item;
    }
    return Parts.join(QLatin1Char(','));
}

QStringList FromCommaText(const QString& Text)
{
    QStringList Items;
    if (Text.isEmpty())
        return Items;
    QString Item;
    bool Quoted = false;
    for (qsizetype I = 0; I < Text.size(); ++I) {
        const QChar C = Text[I];
        if (Quoted) {
            if (C == QLatin1Char('"')) {
                if (I + 1 < Text.size() && Text[I + 1] == QLatin1Char('"'))
                    Item += Text[++I];
                else
                    Quoted = false;
            } else {
                Item += C;
            }
        } else if (C == QLatin1Char('"')) {
            Quoted = true;
        } else if (C == QLatin1Char(',')) {
            Items << Item;
            Item.clear();
        } else {
            Item += C;
        }
    }
    Items << Item;
    return Items;
}

QString GetSerialPortNames()
{
    const TSerialPortLister& Lister = InstalledLister();
    return ToCommaText(Lister ? Lister() : PresentPortNames());
}

TSerialC::TSerialC(QObject* Parent) : QObject(Parent)
{
    for (const char* Rate : BaudRates)
        BaudList << QString::fromLatin1(Rate);
    RefreshPortList();
}

TSerialC::~TSerialC()
{
    Close();
}

void TSerialC::SetPort(const QString& Name)
{
    FRequestedPortName = Name;
    const QString Present = GetSerialPortNames();
    const bool Listed = !Name.isEmpty() && Present.contains(Name);
    FPortName = Listed || IsDevicePath(Name) ? Name : QString();
}

void TSerialC::RefreshPortList()
{
    PortList = FromCommaText(GetSerialPortNames());
}

QString TSerialC::GetPortList() const
{
    return GetSerialPortNames();
}

void TSerialC::Open()
{
    if (FPortName.isEmpty() || FPort)
        return;
    FPort = new QSerialPort(this);
    FPort->setPortName(FPortName);
    // 8N1, no software and no hardware flow control.
    const bool Configured =
        FPort->open(QIODevice::ReadWrite) && FPort->setBaudRate(Baudrate) && FPort->baudRate() == Baudrate &&
        FPort->setDataBits(QSerialPort::Data8) && FPort->setParity(QSerialPort::NoParity) &&
        FPort->setStopBits(QSerialPort::OneStop) && FPort->setFlowControl(QSerialPort::NoFlowControl);
    if (!Configured) {
        qDebug().noquote() << "serial: cannot open" << FPortName << "at" << Baudrate
                           << "baud:" << FPort->errorString();
        FPort->close();
        delete FPort;
        FPort = nullptr;
        return;
    }
    connect(FPort, &QSerialPort::readyRead, this, &TSerialC::HandOver);
    connect(FPort, &QSerialPort::errorOccurred, this,
            [this](QSerialPort::SerialPortError E) { PortErrorOccurred(E); });
    FLineCheck = new QTimer(this);
    connect(FLineCheck, &QTimer::timeout, this, &TSerialC::CheckLine);
    FLineCheck->start(LineCheckMs);
    FLastError = 0;
    FPortOpen = true;
    // Bytes that came in while the port was being set up.
    if (FPort->bytesAvailable() > 0)
        QTimer::singleShot(0, this, &TSerialC::HandOver);
}

void TSerialC::Close()
{
    if (!FPort)
        return;
    delete FLineCheck;
    FLineCheck = nullptr;
    QSerialPort* Port = FPort;
    FPort = nullptr;
    FPortOpen = false;
    // The signals go first: Close may run inside the port's own readyRead.
    Port->disconnect(this);
    if (Port->isOpen()) {
        DrainOutput(*Port);
        // Only the input is purged: purging the output would throw away the
        // last command before it has left (a pseudo-terminal drops what its
        // far end has not read yet).
        Port->clear(QSerialPort::Input);
        Port->close();
    }
    FreePort(Port);
}

// A closed port goes at once: a connect that searches again and again never
// returns to the event loop that would run a deleteLater, so every closed port
// would stay until the connect ends. Only inside the hand-over, which may run
// in the port's own readyRead, is it freed once the hand-over has returned.
void TSerialC::FreePort(QSerialPort* Port)
{
    if (!FInHandOver) {
        delete Port;
        return;
    }
    FClosedPorts.push_back(Port);
}

void TSerialC::FreeClosedPorts()
{
    if (FInHandOver)
        return; // the hand-over's end queues this again
    for (QSerialPort* Port : std::exchange(FClosedPorts, {}))
        delete Port;
}

void TSerialC::Send(const QByteArray& Data)
{
    if (!FPortOpen || !FPort || Data.isEmpty())
        return;
    FPort->write(Data);
    // Out at once rather than on the next event-loop round.
    FPort->flush();
}

QByteArray TSerialC::ReadAll()
{
    if (!FPort || !FPort->isOpen())
        throw std::runtime_error("Could not read from closed port ");
    return FPort->readAll();
}

// The owner reads the bytes itself in OnData. Bytes that come in while it is
// busy (its waits process events, where the port does not signal again) or
// that it leaves are handed over once it has returned.
void TSerialC::HandOver()
{
    if (FInHandOver) {
        FHandOverQueued = true;
        return;
    }
    FHandOverQueued = false;
    if (!FPort || !OnData || FPort->bytesAvailable() <= 0)
        return;
    const qint64 Before = FPort->bytesAvailable();
    FInHandOver = true;
    try {
        OnData();
    } catch (const std::exception& E) {
        // Nothing may escape into the event loop from a port signal.
        qWarning().noquote() << "serial: receive handler failed:" << E.what();
    }
    FInHandOver = false;
    // Queued, so that a readyRead that called the hand-over has returned;
    // unlike a deleteLater it also runs in the waits that process events.
    if (!FClosedPorts.empty())
        QMetaObject::invokeMethod(this, &TSerialC::FreeClosedPorts, Qt::QueuedConnection);
    if (!FPort)
        return;
    // Bytes that came in meanwhile go over at once; bytes the owner left
    // untouched wait for the next line-check round instead of spinning.
    const qint64 After = FPort->bytesAvailable();
    if (After > 0 && (FHandOverQueued || After != Before))
        QTimer::singleShot(0, this, &TSerialC::HandOver);
}

// Called inside the port's own code: note the error and handle it once the
// port has returned, as the read thread queued it to the GUI thread.
void TSerialC::PortErrorOccurred(int Error)
{
    if (!IsLineError(Error) || !FPort)
        return;
    if (FLastError.exchange(Error) != 0)
        return;
    // A hang-up reports whatever the last failed call left behind; say what happened.
    FLastErrorText = LineHungUp(*FPort)
                         ? HangUpText + QStringLiteral(" (") + FPort->errorString() + QLatin1Char(')')
                         : FPort->errorString();
    QMetaObject::invokeMethod(this, &TSerialC::HandleError, Qt::QueuedConnection);
}

void TSerialC::HandleError()
{
    const int Error = FLastError.exchange(0);
    if (Error == 0)
        return;
    const QString Message = FLastErrorText;
    qDebug().noquote() << "serial:" << FPortName << "closed after an error:" << Message;
    Close();
    if (OnError)
        OnError(this, Message);
}

// The read thread's periodic round: hand over bytes left waiting, and notice
// a line that has hung up (a removed adapter, the far end of a
// pseudo-terminal closed) even when the port reports nothing.
void TSerialC::CheckLine()
{
    if (!FPort)
        return;
    if (!FInHandOver && FPort->bytesAvailable() > 0)
        HandOver();
    if (!FPort)
        return;
    if (LineHungUp(*FPort)) {
        if (FLastError.exchange(QSerialPort::ResourceError) != 0)
            return;
        FLastErrorText = HangUpText;
        HandleError();
    }
}
