#pragma once
// The device object on a real serial port: a pseudo-terminal whose far end
// plays an instrument with schedule components. Time is a test clock; the
// instrument reads and answers on every 10 ms step of the device's waits.

#include "QKDevice.h"
#include "comp/QKCommandCodes.h"
#include "core/QKClock.h"
#include "link/QKSerial.h"

#include <QTemporaryDir>
#include <algorithm>
#include <atomic>
#include <fcntl.h>
#include <functional>
#include <map>
#include <pty.h>
#include <termios.h>
#include <unistd.h>
#include <vector>

class TStepClock : public TQKClock
{
  public:
    TStepClock() { TQKClock::SetInstance(this); }
    ~TStepClock() override { TQKClock::SetInstance(nullptr); }
    qint64 TickMs() const override { return Now.load(); }
    void SleepMs(int Ms) override
    {
        Now += Ms;
        if (OnSleep)
            OnSleep();
    }
    std::atomic<qint64> Now{100000};
    std::function<void()> OnSleep;
};

// Answers parameter reads and writes of the schedule components from
// Parameters (type, index) -> value bytes, and the state of the unlocking
// mechanism. A parameter in Short is answered without its value, as a
// garbled reply would be (a missing reply would start the recovery).
class TScriptedInstrument
{
  public:
    ~TScriptedInstrument()
    {
        if (Master >= 0)
            ::close(Master);
        if (Slave >= 0)
            ::close(Slave);
    }

    bool Open()
    {
        char Name[128] = {};
        if (::openpty(&Master, &Slave, Name, nullptr, nullptr) != 0)
            return false;
        termios T{};
        ::tcgetattr(Slave, &T);
        ::cfmakeraw(&T);
        ::tcsetattr(Slave, TCSANOW, &T);
        ::fcntl(Master, F_SETFL, ::fcntl(Master, F_GETFL) | O_NONBLOCK);
        SlavePath = QString::fromLatin1(Name);
        return true;
    }

    void Step()
    {
        char Buf[512];
        for (ssize_t N; (N = ::read(Master, Buf, sizeof Buf)) > 0;)
            FIn.append(Buf, int(N));
        while (!FIn.isEmpty() && FIn.size() >= quint8(FIn.at(0))) {
            const int L = std::max(1, int(quint8(FIn.at(0))));
            const QByteArray Frame = FIn.left(L);
            FIn.remove(0, L);
            Frames.push_back(Frame);
            const QByteArray Reply = Answer(Frame.mid(1, Frame.size() - 2));
            if (!Reply.isEmpty()) {
                const QByteArray F = BuildFrame(Reply);
                [[maybe_unused]] ssize_t W = ::write(Master, F.constData(), size_t(F.size()));
            }
        }
    }

    // The frames sent to Type with one of the codes.
    std::vector<QByteArray> FramesTo(quint16 Type, std::initializer_list<quint8> Codes) const
    {
        std::vector<QByteArray> R;
        for (const QByteArray& F : Frames)
            for (quint8 C : Codes)
                if (GetWordBE(F, 2) == Type && GetByte(F, 4) == C)
                    R.push_back(F);
        return R;
    }

    std::map<std::pair<quint16, quint8>, QByteArray> Parameters;
    std::vector<std::pair<quint16, quint8>> Short;
    quint8 State = 0;
    std::vector<QByteArray> Frames;
    QString SlavePath;

  private:
    QByteArray Answer(const QByteArray& P)
    {
        const quint16 Type = GetWordBE(P, 1);
        const quint8 Code = GetByte(P, 3);
        const QByteArray Head = WordToBE(Type);
        if (Code == cmdGetState)
            return Head + char(rcState) + char(State);
        if (Code == cmdSetState) {
            State = GetByte(P, 4);
            return Head + char(rcState) + char(State);
        }
        if (Code != cmdGetParameter && Code != cmdSetParameter)
            return {};
        const auto Key = std::make_pair(Type, GetByte(P, 4));
        if (std::find(Short.begin(), Short.end(), Key) != Short.end())
            return Head + char(cmdGetParameter + 1) + char(Key.second);
        if (Code == cmdSetParameter)
            Parameters[Key] = P.mid(4);
        return Head + char(cmdGetParameter + 1) + char(Key.second) + Parameters[Key];
    }

    int Master = -1;
    int Slave = -1;
    QByteArray FIn;
};

// A device connected through the instrument's pseudo-terminal.
class TScriptedSession
{
  public:
    bool Open()
    {
        if (!Instrument.Open())
            return false;
        Device.DataFolder = Data.path() + "/";
        Device.DeviceName = "QKD";
        Device.IdentNo = 123;
        Device.IdentStr = "123";
        Device.DeviceType = 0;
        Device.Serial->SetPort(Instrument.SlavePath);
        Device.Serial->Open();
        Device.DeviceConnected = true;
        Clock.OnSleep = [this] { Instrument.Step(); };
        return Device.Serial->PortOpen();
    }
    ~TScriptedSession()
    {
        if (Device.Serial)
            Device.Serial->Close();
    }

    TStepClock Clock;
    TScriptedInstrument Instrument;
    QTemporaryDir Data;
    TQKDevice Device;
};
