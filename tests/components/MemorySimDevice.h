#pragma once
// The device of the controlling-type tests: every command is answered by the
// simulated instrument (TQKSimCore) as the transaction layer would accept it,
// and the clock offset is kept here. Single payloads can be made to fail or be
// answered with a given reply.

#include "../device/SimTestFiles.h"
#include "TypesFakeDevice.h"

#include "interfaces/QKDeviceClockIntf.h"
#include "link/QKExpectedReplies.h"
#include "link/QKTransferResult.h"
#include "memories/QKFileMemoryForm.h"
#include "memories/QKProtocolMemoryForm.h"
#include "memories/QKRecordingMemoryForm.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <set>

class TSimDevice : public TTypesDevice, public TQKDeviceClockIntf
{
  public:
    using TTypesDevice::TTypesDevice;

    // Only what goes out on a link is in Sent.
    int SendCommand(const QByteArray& Payload) override
    {
        FLastReply.clear();
        if (!SimActive && !PortOpen)
            return trTimeout;
        Sent.push_back(Payload);
        return Transfer(Payload);
    }

    TDateTime DeviceClockOffset() const override { return Offset; }
    void SetDeviceClockOffset(TDateTime O) override { Offset = O; }

    // The simulated instrument and the time it is asked at.
    TQKSimCore Core;
    TDateTime Now = 45000.0;
    // Payloads that time out; payloads answered with a given reply.
    std::set<QByteArray> Failing;
    std::map<QByteArray, QByteArray> Forced;
    bool SimActive = true, PortOpen = false;
    // Not 0, so that a reset to 0 shows.
    TDateTime Offset = 99.0;

  private:
    int Transfer(const QByteArray& Payload)
    {
        if (Failing.count(Payload))
            return trTimeout;
        const auto F = Forced.find(Payload);
        const QByteArray Reply =
            F != Forced.end() ? F->second : PayloadOf(Core.HandleCommand(BuildFrame(Payload), Now));
        if (Reply.size() < 3)
            return trTimeout;
        if (!IsExpectedReplyCode(GetByte(Payload, 3), GetByte(Reply, 3)))
            return trUnexpectedReply;
        FLastReply = Reply;
        return trSuccess;
    }
};

// A controlling dialog of the memory kinds that counts what the component calls.
class TFakeMemoryForm : public TFakeForm,
                        public TQKRecordingMemoryForm,
                        public TQKFileMemoryForm,
                        public TQKProtocolMemoryForm
{
  public:
    using TFakeForm::TFakeForm;
    void ChangeRecordingActiveInactive() override { ++RecordingChanges; }
    void GetBytesUsed() override { ++BytesUsedReads; }
    void ChangeLanguage(bool German) override { Languages.push_back(German); }
    void GetMissingFilesFromMem() override { ++Fetches; }
    void StatusChanged(quint8 Flags) override { StatusFlags.push_back(Flags); }
    int RecordingChanges = 0, BytesUsedReads = 0, Fetches = 0;
    std::vector<bool> Languages;
    std::vector<quint8> StatusFlags;
};

// An instrument with every controlling type of this kind.
inline TSimFileBuilder ControllingInstrument()
{
    TSimFileBuilder F(1, 42);
    for (quint16 T : {100, 101, 102, 103, 105, 118, 123, 124, 132, 133, 139, 140, 145, 146, 155, 156})
        F.Listed(T);
    return F;
}

class ControllingTypesTest : public ::testing::Test
{
  protected:
    QTemporaryDir Dir;
    TSimDevice Device{Dir.filePath("Velmora3.INI")};
    std::vector<std::unique_ptr<TFakeMemoryForm>> Forms;

    void SetUp() override { LoadCore(Device.Core, ControllingInstrument(), Device.Now); }

    template <class T> std::unique_ptr<T> Make()
    {
        auto C = std::make_unique<T>(Device);
        Device.Comps.append(C.get());
        return C;
    }

    // The dialog factory creates a counting dialog for the type.
    void RegisterDialog(quint16 Type)
    {
        Device.Factory.Register(Type, [this](TQKDevComp& C) {
            Forms.push_back(std::make_unique<TFakeMemoryForm>(&C));
            return Forms.back().get();
        });
    }

    // The component's dialog open in controlling mode (it is then selected).
    TFakeMemoryForm* OpenInControllingMode(TQKDevComp& C)
    {
        RegisterDialog(C.CompType);
        Device.Controlling = true;
        C.OpenControllingForm();
        return dynamic_cast<TFakeMemoryForm*>(C.ControllingForm);
    }

    // The configuration record of a reply: 01, length, reply.
    static QByteArray Record(const QByteArray& Reply)
    {
        return QByteArray(1, '\x01') + QByteArray(1, char(Reply.size())) + Reply;
    }
};
