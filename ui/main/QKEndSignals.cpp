#include "main/QKEndSignals.h"

#include <QSocketNotifier>
#include <array>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr std::array<int, 3> EndSignals = {SIGTERM, SIGHUP, SIGINT};
// [0] written by the handler, [1] read by the event loop.
int SignalFds[2] = {-1, -1};

void WriteSignalByte(int /*Signal*/)
{
    const int Saved = errno;
    const char B = 1;
    [[maybe_unused]] const ssize_t N = ::write(SignalFds[0], &B, 1);
    errno = Saved;
}

void SetHandler(void (*Handler)(int))
{
    struct sigaction Action = {};
    Action.sa_handler = Handler;
    sigemptyset(&Action.sa_mask);
    Action.sa_flags = SA_RESTART;
    for (int S : EndSignals)
        sigaction(S, &Action, nullptr);
}

} // namespace

TQKEndSignals::TQKEndSignals(std::function<void()> OnSignal, QObject* Parent)
    : QObject(Parent), FOnSignal(std::move(OnSignal))
{
    if (SignalFds[0] >= 0 || ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, SignalFds) != 0)
        return; // one owner at a time
    FNotifier = new QSocketNotifier(SignalFds[1], QSocketNotifier::Read, this);
    connect(FNotifier, &QSocketNotifier::activated, this, [this] { Received(); });
    SetHandler(WriteSignalByte);
    FInstalled = true;
}

TQKEndSignals::~TQKEndSignals()
{
    if (!FInstalled)
        return;
    SetHandler(SIG_DFL);
    delete FNotifier;
    ::close(SignalFds[0]);
    ::close(SignalFds[1]);
    SignalFds[0] = SignalFds[1] = -1;
}

void TQKEndSignals::Received()
{
    char B = 0;
    if (::read(SignalFds[1], &B, 1) != 1)
        return;
    if (FOnSignal)
        FOnSignal();
}
