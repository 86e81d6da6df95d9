/*
 * Opens a pseudo-terminal pair with the POSIX calls and moves bytes over its non-blocking master
 * side. open() has to come first, as it sets both descriptors and the slave's path; a master of -1
 * counts as closed everywhere else. Both waiting readers poll drain() while events run.
 */
#include "PseudoTerminal.h"

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

namespace {

constexpr int PollStepMs = 5;
constexpr int ReadChunk = 4096;
constexpr int WriteTimeoutMs = 5000; // a program that never reads

} // namespace

TPseudoTerminal::~TPseudoTerminal()
{
    closeMaster();
    if (Slave >= 0)
        ::close(Slave);
}

bool TPseudoTerminal::open()
{
    Master = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (Master < 0)
        return false;
    // The slave can be opened only after grantpt() and unlockpt(). ptsname() returns a static
    // buffer, so the name is copied right away.
    const char* Name = ::grantpt(Master) == 0 && ::unlockpt(Master) == 0 ? ::ptsname(Master) : nullptr;
    if (!Name) {
        closeMaster();
        return false;
    }
    SlavePath = QString::fromLocal8Bit(Name);
    Slave = ::open(Name, O_RDWR | O_NOCTTY | O_NONBLOCK);
    termios Raw{};
    if (Slave < 0 || ::tcgetattr(Slave, &Raw) != 0) {
        closeMaster();
        return false;
    }
    ::cfmakeraw(&Raw);
    ::tcsetattr(Slave, TCSANOW, &Raw);
    return true;
}

bool TPseudoTerminal::write(const QByteArray& Data)
{
    // A full line waits for the program to read, so keep its events running.
    const QDeadlineTimer Deadline(WriteTimeoutMs);
    qsizetype Done = 0;
    while (Master >= 0 && Done < Data.size()) {
        const ssize_t N = ::write(Master, Data.constData() + Done, static_cast<size_t>(Data.size() - Done));
        if (N > 0) {
            // The line may accept only part of the data, and the next round continues after it.
            Done += N;
        } else if (N < 0 && errno != EAGAIN && errno != EINTR) {
            return false;
        } else if (Deadline.hasExpired()) {
            return false;
        } else {
            QCoreApplication::processEvents(QEventLoop::AllEvents, PollStepMs);
            pollfd P{Master, POLLOUT, 0};
            ::poll(&P, 1, PollStepMs);
        }
    }
    // Events run during the wait may close the master, which ends the loop with data unsent.
    return Master >= 0;
}

QByteArray TPseudoTerminal::drain()
{
    QByteArray Result;
    char Buffer[ReadChunk];
    while (Master >= 0) {
        const ssize_t N = ::read(Master, Buffer, sizeof(Buffer));
        // Without O_NONBLOCK this read would hang once the line is empty; here it returns -1 and
        // ends the loop.
        if (N <= 0)
            break;
        Result.append(Buffer, N);
    }
    return Result;
}

QByteArray TPseudoTerminal::readAvailable(int TimeoutMs)
{
    QByteArray Result;
    PumpEventsUntil(
        [&] {
            Result += drain();
            return !Result.isEmpty();
        },
        TimeoutMs);
    return Result;
}

QByteArray TPseudoTerminal::readBytes(int Count, int TimeoutMs)
{
    QByteArray Result;
    PumpEventsUntil(
        [&] {
            Result += drain();
            return Result.size() >= Count;
        },
        TimeoutMs);
    return Result;
}

void TPseudoTerminal::closeMaster()
{
    if (Master >= 0)
        ::close(Master);
    // Resetting the descriptor keeps the destructor from closing it a second time.
    Master = -1;
}
