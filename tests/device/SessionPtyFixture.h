/*
 * Runs a session device against two scripted units over pseudo-terminals without a thread of its
 * own. Each sleep of the test clock steps both units: they read what the device wrote, cut it into
 * frames by the leading length byte, record them and write back answers. Tests set a unit's public
 * fields to choose how it answers, let time pass with Run or Stream, then look at the recorded
 * frames, the journal and the callback counts.
 */
#pragma once
// Two pseudo-terminals as the machine's serial ports, each with a scripted
// deck unit on its far end that answers on the steps of the test clock, and
// a session device searching them.

#include "PseudoTerminal.h"
#include "SessionTestSupport.h"
#include "comp/QKDevComp.h"
#include "link/QKSerial.h"

#include <deque>
#include <gtest/gtest.h>

// A deck unit behind a pseudo-terminal: reads whole frames and answers each
// a step later; silent while Deaf (or always, without a configuration).
class TPtyDeckUnit
{
  public:
    explicit TPtyDeckUnit(TPseudoTerminal& Pty) : FPty(Pty) {}

    void Step(qint64 Now)
    {
        if (!FPty.isMasterOpen())
            return;
        FIn += FPty.readAvailable(0);
        while (!FIn.isEmpty() && FIn.size() >= static_cast<quint8>(FIn.at(0))) {
            // A length byte of 0 would remove nothing from FIn and keep this loop running forever,
            // so at least one byte is taken.
            const int L = std::max(1, static_cast<int>(static_cast<quint8>(FIn.at(0))));
            const QByteArray Frame = FIn.left(L);
            FIn.remove(0, L);
            // Recorded before the Answering check, so FramesWithCode also counts frames the unit
            // left unanswered.
            Frames.push_back(Frame);
            if (!Answering || Now < DeafUntil)
                continue;
            for (const QByteArray& A : Answer(Frame))
                FDue.push_back(A);
        }
        while (!FDue.empty()) {
            FPty.write(FDue.front());
            FDue.pop_front();
        }
    }

    std::vector<QByteArray> Answer(const QByteArray& Frame)
    {
        // An Override that returns true with R empty keeps the unit silent for this frame. On
        // false, whatever it put into R is dropped and the default answer follows.
        if (Override) {
            std::vector<QByteArray> R;
            if (Override(Frame, R))
                return R;
        }
        const quint16 Address = GetWordBE(Frame, 2);
        const quint8 Code = FrameCodeOf(Frame);
        if (Address == 0 && Code == 0)
            return {ReplyFrame(1, WordToBE(DeviceType) + WordToBE(IdentNo))};
        if (Address == 0 && Code == 14)
            return {ReplyFrame(15)};
        if (Address == 0)
            return {};
        // Must stand before the general code 0 case, which would send an information reply
        // instead. With the default fields the payload is 00 01 01 00 6A 00 6E: type 1, code 1,
        // then 106 and 110.
        if (Address == DeviceType && Code == 0) {
            QByteArray R = WordToBE(DeviceType) + char(1);
            for (int T : Types)
                R += WordToBE(quint16(T));
            return {BuildFrame(R)};
        }
        if (Code == 0)
            return {BuildFrame(InfoReplyPayload(Address, InfoPos))};
        return {};
    }

    void Send(const QByteArray& Bytes) { FPty.write(Bytes); }

    int FramesWithCode(int Address, int Code) const
    {
        int N = 0;
        for (const QByteArray& F : Frames)
            N += GetWordBE(F, 2) == Address && FrameCodeOf(F) == Code;
        return N;
    }

    bool Answering = false;
    qint64 DeafUntil = 0;
    quint16 DeviceType = 1;
    quint16 IdentNo = 4711;
    std::vector<int> Types = {106, 110};
    quint8 InfoPos = 1;
    // Return true to answer with R instead of the default.
    std::function<bool(const QByteArray& Frame, std::vector<QByteArray>& R)> Override;
    std::vector<QByteArray> Frames;

  private:
    TPseudoTerminal& FPty;
    QByteArray FIn;
    std::deque<QByteArray> FDue;
};

class SessionPtyTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // A skip leaves SetUp here and the test body does not run, but TearDown still does.
        if (!PtyA.open() || !PtyB.open())
            GTEST_SKIP() << "no pseudo-terminals on this system";
        RegisterSessionTestTypes();
        Journal().Calls.clear();
        Ports = {PtyA.slavePath(), PtyB.slavePath()};
        SetSerialPortLister([this] { return Ports; });
        Device.SearchUi = &Ui;
        Device.UseWatchdog = false;
        Device.DebugMode = true;
        Device.SetDebugSink(&Sink);
        Clock.OnSleep = [this](qint64 Now) {
            UnitA.Step(Now);
            UnitB.Step(Now);
        };
        Device.OnConnected = [this](TQKDevice*) { ++Connected; };
        Device.OnSessionStopped = [this](TQKDevice*) { ++Stopped; };
        Device.OnFileClosed = [this](TQKDevice*) { ++FilesClosed; };
    }
    void TearDown() override
    {
        Device.Serial->Close();
        Device.ResetDevice();
        // The lister captured this fixture, so it is replaced before the fixture is destroyed.
        SetSerialPortLister({});
        QKComponentRegistry::Clear();
        DrainEvents();
    }

    // Lets the units and the port run outside any wait.
    void Run(int Steps)
    {
        for (int I = 0; I < Steps; ++I) {
            Clock.SleepMs(TQKDevice::WaitStepMs);
            QCoreApplication::processEvents();
        }
    }
    // The instrument sends N data frames; the device processes them.
    void Stream(TPtyDeckUnit& Unit, int N, quint8 Status = 1)
    {
        for (int I = 0; I < N; ++I) {
            // The last two bytes form a big-endian word that counts from 0 in each call and starts
            // again at 0 after 255.
            Unit.Send(DataFrame(Bytes({Status, 120, 0, I & 0xFF})));
            Run(3);
            Device.WMProcessData();
        }
    }
    std::vector<int> Types() const
    {
        std::vector<int> R;
        for (TQKDevComp* C : Device.Components)
            R.push_back(C->CompType);
        return R;
    }

    TTestClock Clock;
    TPseudoTerminal PtyA, PtyB;
    // The units keep references to the terminals, so PtyA and PtyB must stay declared before them.
    TPtyDeckUnit UnitA{PtyA}, UnitB{PtyB};
    QStringList Ports;
    TSessionDevice Device;
    TRecordingSearchUi Ui;
    TRecordingSink Sink;
    int Connected = 0, Stopped = 0, FilesClosed = 0;
};
