/*
 * Searches the serial ports for an instrument that answers a probe, on the caller's thread with
 * events still processed during waits. Init has to supply the serial object and the probe before
 * Start, which then loops: open the selected port, probe it a few times, move to the next port,
 * until one probe reports status 1 or the search is cancelled. The flags Found, Cancelled and
 * WaitFlag connect the steps. Each step reports to the user interface only if there is one.
 */
#include "QKSearchDevice.h"

#include "core/QKClock.h"
#include "link/QKSerial.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <array>

namespace {

constexpr int WaitStepMs = 10;
constexpr double MsPerDay = 86400000.0;
// The tick counter of the original wraps after 2^32 ms.
constexpr double TickWrapMs = 4294967296.0;

struct TStatusTexts
{
    const char* Dialog;
    const char* Event;
};

// Indexed by the status number, so the order of the rows has to match the probe's results 0 to 5.
const std::array<TStatusTexts, 6> StatusTexts = {{
    {"No Data...", "No Data at "},
    {"Underwater Unit found.", "Re-connected at "},
    {"Underwater Unit: No Data...", "Underwater Unit: No Data at "},
    {"Single Conductor Cable: Short Circuit...", "Single Conductor Cable: Short Circuit at "},
    {"Underwater Unit: Invalid Data...", "Underwater Unit: Invalid Data at "},
    {"No Comport...", "No Comport at "},
}};

TQKSearchDialogHost* GHost = nullptr;

} // namespace

void SetSearchDialogHost(TQKSearchDialogHost* Host)
{
    GHost = Host;
}

TQKSearchDialogHost* SearchDialogHost()
{
    return GHost;
}

QString TQKSearchDevice::StatusText(quint8 Status)
{
    return Status < StatusTexts.size() ? QString::fromLatin1(StatusTexts[Status].Dialog) : QString();
}

QString TQKSearchDevice::EventText(quint8 Kind)
{
    return Kind < StatusTexts.size() ? QString::fromLatin1(StatusTexts[Kind].Event) : QString();
}

void TQKSearchDevice::Init(qint64 StartTick, const QString& PreferredPort, TSerialC* Serial, TOnEvent OnEvent,
                           TProbe Probe)
{
    FStartTick = StartTick;
    FPreferredPort = PreferredPort;
    FSerial = Serial;
    FOnEvent = std::move(OnEvent);
    FProbe = std::move(Probe);
    // Cleared here and not in Start, so a Cancel between the two calls still ends the search
    // before its first pass.
    Cancelled = false;
}

void TQKSearchDevice::Step()
{
    if (FUi)
        FUi->StepProgress();
}

void TQKSearchDevice::Wait(int Ms)
{
    TQKClock& Clock = TQKClock::Instance();
    WaitFlag = true;
    const qint64 Deadline = Clock.TickMs() + Ms;
    // Ends early when Cancel, run from an event processed below, clears the flag.
    while (WaitFlag && !Cancelled && Clock.TickMs() < Deadline) {
        Clock.SleepMs(WaitStepMs);
        QCoreApplication::processEvents();
    }
    WaitFlag = false;
}

void TQKSearchDevice::ShowStatus(quint8 Status)
{
    if (FUi)
        FUi->SetStatusText(StatusText(Status));
    if (Status == 1)
        Found = true;
    // Problem statuses stay readable for a while; 0 and 1 return at once, so probing or success is
    // not held up.
    if (Status >= 2 && Status <= 5)
        Wait(StatusShowMs);
}

void TQKSearchDevice::ShowPortList(int Index)
{
    if (FUi)
        FUi->ShowPorts(FSerial->PortList, Index);
}

void TQKSearchDevice::RefreshPorts()
{
    FSerial->RefreshPortList();
    // A device path (a pseudo-terminal, a serial device server) is not in
    // the system's list: it is tried first, then the listed ports.
    const QString& Preferred = FPreferredPort;
    if (!Preferred.startsWith(QStringLiteral("/dev/")) || !QFileInfo::exists(Preferred))
        return;
    QStringList& Ports = FSerial->PortList;
    const QString Name = QFileInfo(Preferred).fileName();
    // A port listed by its bare name counts too: /dev/ttyS0 matches ttyS0 and is not added twice.
    // A path in a subdirectory, such as /dev/pts/3, has to match in full.
    if (Ports.contains(Preferred) ||
        (QFileInfo(Preferred).path() == QStringLiteral("/dev") && Ports.contains(Name)))
        return;
    Ports.prepend(Preferred);
}

void TQKSearchDevice::SelectStartPort()
{
    FSerial->Close();
    RefreshPorts();
    if (FSerial->PortList.isEmpty()) {
        if (FUi)
            FUi->HidePorts();
        return;
    }
    int Index = static_cast<int>(FSerial->PortList.indexOf(FPreferredPort));
    if (Index < 0) // a listed name given as its path
        Index = static_cast<int>(FSerial->PortList.indexOf(QFileInfo(FPreferredPort).fileName()));
    // A preferred port found under neither name falls back to the first in the list.
    Index = std::max(0, Index);
    FSerial->SetPort(FSerial->PortList.at(Index));
    ShowPortList(Index);
}

void TQKSearchDevice::SelectNextPort()
{
    const QString Current = FSerial->PortName();
    const int OldIndex = static_cast<int>(FSerial->PortList.indexOf(Current));
    FSerial->Close();
    RefreshPorts();
    const QStringList& Ports = FSerial->PortList;
    if (Ports.isEmpty()) {
        if (FUi)
            FUi->HidePorts();
        return;
    }
    const int InNew = static_cast<int>(Ports.indexOf(Current));
    // The refreshed list decides the position. With three ports and the current one at index 2,
    // Next becomes 3 and wraps to 0, so the search goes round.
    int Next = InNew >= 0 ? InNew + 1 : OldIndex + 1;
    if (Next >= Ports.size() || Next < 0)
        Next = 0;
    FSerial->SetPort(Ports.at(Next));
    ShowPortList(Next);
}

bool TQKSearchDevice::OpenPort()
{
    for (int I = 0; I < OpenAttempts && !FSerial->PortOpen() && !Cancelled; ++I) {
        FSerial->Open();
        // Waits after a successful open too, before the first probe.
        Wait(OpenRetryMs);
    }
    return FSerial->PortOpen();
}

void TQKSearchDevice::Start()
{
    TQKClock& Clock = TQKClock::Instance();
    if (FUi)
        FUi->SearchStarted(*this);
    QCoreApplication::processEvents();
    WrapCount = 0;
    Found = false;
    if (!LeadStatus.isEmpty()) {
        if (FUi)
            FUi->SetStatusText(LeadStatus);
        Wait(StatusShowMs);
    }
    SelectStartPort();
    qint64 LastTick = Clock.TickMs();
    bool FirstPass = true;
    while (!Found && !Cancelled) {
        if (FSerial->PortList.isEmpty()) {
            // The wait inside this call also paces the rescans while there is no port.
            ShowStatus(5);
            SelectStartPort();
            Step();
        } else {
            if (OpenPort()) {
                for (int I = 0; I < ProbesPerPort && !Found && !Cancelled; ++I) {
                    Step();
                    ShowStatus(FProbe ? FProbe() : quint8(0));
                }
            }
            // A port that would not open (busy, held by another link of the
            // program, gone) is passed over like one without an answer, so
            // the instruments on the other ports are still found.
            if (!Found && !Cancelled)
                SelectNextPort();
        }
        const qint64 Now = Clock.TickMs();
        if (Now < LastTick)
            ++WrapCount;
        LastTick = Now;
        if (FirstPass && FOnEvent) {
            double Elapsed = static_cast<double>(Now - FStartTick);
            // The tick difference is negative after a wrap: start 4294960000 and now 2704 give
            // -4294957296, and adding 2^32 yields 10000 ms.
            if (WrapCount > 0)
                Elapsed += TickWrapMs;
            FOnEvent(0, Elapsed / MsPerDay);
        }
        FirstPass = false;
    }
    // After a find the port is left open for the caller.
    if (Cancelled)
        FSerial->Close();
}

void TQKSearchDevice::Cancel()
{
    Cancelled = true;
    WaitFlag = false;
}
