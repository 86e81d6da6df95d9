#pragma once
// The fixture of the sampler and program type tests: a device whose commands
// the simulated instrument answers (or a script, or the stored records of a
// replayed file), with the status flags of device type 15 as the device
// keeps them, and a dialog that records what its component told it.

#include "../device/SimTestFiles.h"
#include "TypesFakes.h"

#include "comp/QKStatusFlagsIntf.h"
#include "link/QKExpectedReplies.h"
#include "programs/QKProgramStateForm.h"
#include "samplers/QKDepthProgramForm.h"
#include "samplers/QKSamplerForm.h"

#include <memory>
#include <utility>

class TSamplerDevice : public TTypesDevice, public TQKStatusFlagsIntf
{
  public:
    using TTypesDevice::TTypesDevice;

    // The simulator's answer, else the script's; while replaying the next
    // stored record of the same address (success even without one).
    int SendCommand(const QByteArray& Payload) override
    {
        if (IsReplaying)
            return ReplayCommand(Payload);
        if (!Core)
            return TTypesDevice::SendCommand(Payload);
        Sent.push_back(Payload);
        const QByteArray R = PayloadOf(Core->HandleCommand(BuildFrame(Payload), 45000.0));
        if (R.size() < 3 || !IsExpectedReplyCode(quint8(Payload[2]), quint8(R[2]))) {
            FLastReply.clear();
            return R.isEmpty() ? 5 : 3;
        }
        FLastReply = R;
        // The instrument took the command: its next status byte is current.
        if (Type == 15)
            Guard = 0;
        return 1;
    }

    // The records of ConfigText (kind, length, reply) as a replayed file keeps them.
    void StoreRecords(const QByteArray& Config)
    {
        int Pos = 0;
        while (Pos + 2 <= Config.size()) {
            const int Len = quint8(Config[Pos + 1]);
            Stored.push_back(Config.mid(Pos + 2, Len));
            Pos += 2 + Len;
        }
    }

    void SetStatusFlags(quint8 F) override
    {
        if (F != Flags)
            ApplyStatusFlags(F);
        Guard = 1;
    }
    void ApplyStatusFlags(quint8 F)
    {
        if (Guard) {
            Guard = 0;
            ++IgnoredStatus;
            return;
        }
        const quint8 Old = Flags;
        Flags = F;
        for (TQKDevComp* C : Comps)
            C->StatusFlagsChanged(Old);
    }

    // One data frame's data part as the device processes it: the flags of
    // device type 15, the channels' decoding, every component's status.
    void Process(const QByteArray& Data)
    {
        const quint8 S = GetByte(Data, 1);
        if (Type == 15 && S != Flags)
            ApplyStatusFlags(S);
        Feed(Data);
        for (TQKDevComp* C : Comps)
            C->HandleStatus(Data);
    }
    // The simulator's next data frame.
    QByteArray Tick()
    {
        const QByteArray Data = PayloadOf(Core->Tick()).mid(3);
        Process(Data);
        return Data;
    }

    TQKSimCore* Core = nullptr;
    std::vector<QByteArray> Stored;
    size_t StoredIndex = 0;
    int Guard = 0, IgnoredStatus = 0;

  private:
    int ReplayCommand(const QByteArray& Payload)
    {
        Sent.push_back(Payload);
        FLastReply.clear();
        if (StoredIndex < Stored.size() && Stored[StoredIndex].left(2) == Payload.left(2))
            FLastReply = Stored[StoredIndex++];
        return 1;
    }
};

// A dialog with every interface a sampler or program type talks to.
class TSamplerDialog : public TFakeComponentForm,
                       public TQKProgramStateForm,
                       public TQKDepthProgramForm,
                       public TQKSamplerForm
{
  public:
    using TFakeComponentForm::TFakeComponentForm;
    void ChangeButtons() override { ++ButtonChanges; }
    void ShowErrors() override { ++ErrorShows; }
    void ChangeUnit(bool Metres) override { Units.push_back(Metres); }
    void StatusChanged(quint8 S) override { Statuses.push_back(S); }
    void SwitchActiveInactive(bool Inactive) override { Switches.push_back(Inactive); }
    void MotorPosChanged(qint16 T, qint16 P) override { Positions.emplace_back(T, P); }
    int ButtonChanges = 0, ErrorShows = 0;
    std::vector<bool> Units, Switches;
    std::vector<quint8> Statuses;
    std::vector<std::pair<qint16, qint16>> Positions;
};

class SamplerTest : public ::testing::Test
{
  protected:
    QTemporaryDir Dir;
    TQKSimCore Core;
    TSamplerDevice Device{Dir.filePath("Velmora3.INI")};
    std::vector<std::unique_ptr<TSamplerDialog>> Dialogs;

    // The simulated instrument answers the commands.
    void UseSimulator(const TSimFileBuilder& File)
    {
        LoadCore(Core, File);
        Device.Type = quint16(Core.Config().SimDeviceType);
        Device.Core = &Core;
        Device.Connected = true;
    }
    void StartStream() { Ask(Core, 0, cmdStartData); }

    template <class T> std::unique_ptr<T> Make()
    {
        auto C = std::make_unique<T>(Device);
        Device.Comps.append(C.get());
        return C;
    }
    // The component's dialog open in controlling mode, the component selected.
    TSamplerDialog& OpenDialog(TQKDevComp& C)
    {
        Dialogs.push_back(std::make_unique<TSamplerDialog>(&C));
        C.ControllingForm = Dialogs.back().get();
        C.Selected = true;
        Device.Controlling = true;
        return *Dialogs.back();
    }
};

// Records of ConfigText for a list of replies.
inline QByteArray Records(std::initializer_list<QByteArray> Replies)
{
    QByteArray R;
    for (const QByteArray& P : Replies)
        R += Record(P);
    return R;
}
