/*
 * Checks the protocol memory types 140, 155 and 156: what they keep of the information reply, when
 * they act on their open dialog, and which links they take. Loops over the case table build each
 * type through a factory that returns the common base, while behaviour of a single type is tested
 * on a local object. Creation sends one information query, so the counts of Device.Sent start from
 * that. Tests that open a dialog first enter the component in Device.Comps and empty the list
 * before the component is destroyed, because it holds plain pointers.
 */
#include "MemorySimDevice.h"

#include "memories/QKProtocolMemories.h"

#include <functional>

namespace {

struct TProtocolCase
{
    quint16 Type;
    std::function<TQKProtocolMemory*(TQKDeviceContext&)> Create;
    quint16 RecordSize; // what the simulated instrument reports in the second word
};

// Gives the constructors one common signature for the table. The caller owns the returned object
// and puts it in a unique_ptr at once.
template <class T> TQKProtocolMemory* New(TQKDeviceContext& D)
{
    return new T(D);
}

const TProtocolCase ProtocolCases[] = {
    {140, New<TQK140>, 32},
    {155, New<TQK155>, 64},
    {156, New<TQK156>, 64},
};

// A component of a given type number, as a link target.
class TOtherComp : public TQKDevCompControlling
{
  public:
    // Only the type number varies, and the name follows from it (130 gives TQK130), so whether a
    // link is accepted depends on the number and not on a real class.
    TOtherComp(TQKDeviceContext& D, quint16 Type)
        : TQKDevCompControlling(D, {Type, QStringLiteral("TQK%1").arg(Type), {}, {}, clBlack, 0.0})
    {
    }
};

using ProtocolMemories = ControllingTypesTest;

TEST_F(ProtocolMemories, RecordTheInformationReplyAndKeepItsThreeWords)
{
    for (const TProtocolCase& Case : ProtocolCases) {
        // Cleared for each case, because the list compared below must hold only the query of this
        // one creation.
        Device.Sent.clear();
        std::unique_ptr<TQKProtocolMemory> M(Case.Create(Device));
        const QByteArray Reply =
            CompPayload(Case.Type, rcInfo, WordToBE(1000) + WordToBE(Case.RecordSize) + WordToBE(128));
        EXPECT_EQ(Device.Sent, std::vector<QByteArray>{CompPayload(Case.Type, cmdGetInfo)});
        EXPECT_EQ(M->ConfigText.toHex(' '), Record(Reply).toHex(' ')) << Case.Type;
        EXPECT_EQ(M->InfoWords, (std::array<quint16, 3>{1000, Case.RecordSize, 128}));
        EXPECT_EQ(M->CompName, QStringLiteral("Memory"));
        EXPECT_TRUE(M->CompUnit.isEmpty());
        EXPECT_TRUE(M->Enabled);
        EXPECT_FALSE(M->RequeryConfiguration());
    }
    // The memories take up no bytes in the device's data record.
    EXPECT_EQ(Device.RecordSize, 0);
}

TEST_F(ProtocolMemories, AFailedInformationQueryAddsNoRecord)
{
    for (const TProtocolCase& Case : ProtocolCases) {
        Device.Failing = {CompPayload(Case.Type, cmdGetInfo)};
        std::unique_ptr<TQKProtocolMemory> M(Case.Create(Device));
        EXPECT_TRUE(M->ConfigText.isEmpty()) << Case.Type;
        EXPECT_EQ(M->InfoWords, (std::array<quint16, 3>{}));
        // Asking again fails too, as the command is still listed in Failing.
        EXPECT_FALSE(M->QueryConfiguration());
    }
}

struct TFetchCase
{
    const char* What;
    bool Controlling;
    bool Selected;
    int Fetches;
};

TEST_F(ProtocolMemories, FetchNewRecordsReadsOnlyIntoTheSelectedMemorysDialog)
{
    const TFetchCase Cases[] = {
        {"selected in controlling mode", true, true, 1},
        {"another component selected", true, false, 0},
        {"controlling mode left", false, true, 0},
    };
    for (quint16 Type : {140, 155}) {
        for (const TFetchCase& Case : Cases) {
            std::unique_ptr<TQKProtocolMemory> M(Type == 140 ? New<TQK140>(Device) : New<TQK155>(Device));
            Device.Comps = {M.get()};
            TFakeMemoryForm* Form = OpenInControllingMode(*M);
            ASSERT_NE(Form, nullptr);
            // Both conditions are set only after the dialog is open. A case with 0 fetches thus
            // has a form that was left alone, not one that is absent.
            Device.Controlling = Case.Controlling;
            M->Selected = Case.Selected;
            // The depth programming reaches it through its link.
            TQKProtocolMemoryTarget* Target =
                dynamic_cast<TQKProtocolMemoryTarget*>(static_cast<TQKDevComp*>(M.get()));
            // The cast starts from the plain component base, as a link holds it, and gives null if
            // the class does not implement the target interface.
            ASSERT_NE(Target, nullptr);
            Target->FetchNewRecords();
            EXPECT_EQ(Form->Fetches, Case.Fetches) << Type << " " << Case.What;
            EXPECT_TRUE(Device.Sent.size() == 1) << "the component itself sends nothing";
            Device.Sent.clear();
            // The form and the component list are let go before M is destroyed at the end of this
            // pass.
            Device.SetCurrentForm(nullptr);
            Device.Comps.clear();
        }
    }
}

TEST_F(ProtocolMemories, TheWaterSamplerMemoriesIgnoreFramesAndTheCursor)
{
    TQK155 M(Device);
    Device.Comps = {&M};
    TFakeMemoryForm* Form = OpenInControllingMode(M);
    ASSERT_NE(Form, nullptr);
    for (quint8 S : {0x00, 0xFF, 0x10, 0x40})
        M.HandleStatus(Frame(S, {}));
    M.RefreshControllingForm();
    M.StatusFlagsChanged(0);
    EXPECT_EQ(Form->Fetches, 0);
    EXPECT_TRUE(Form->StatusFlags.empty());
    // The single command is the information query from creation; neither the frames nor the
    // refresh added one.
    EXPECT_EQ(Device.Sent.size(), 1u);
    Device.Comps.clear();
}

TEST_F(ProtocolMemories, LinksTakeOnlyTheComponentOfTheirKind)
{
    TOtherComp Filling(Device, 130), Settings(Device, 162);
    TQK140 M140(Device);
    TQK155 M155(Device);
    TQK156 M156(Device);
    for (TQKSamplerProtocolMemory* M :
         {static_cast<TQKSamplerProtocolMemory*>(&M140), static_cast<TQKSamplerProtocolMemory*>(&M155)}) {
        EXPECT_FALSE(M->SetLink(TCompLink::Filling, &Settings));
        // Refused although the component is of the right kind: 140 and 155 have no such link,
        // while 156 accepts the same object below.
        EXPECT_FALSE(M->SetLink(TCompLink::SamplerSettings, &Settings));
        EXPECT_EQ(M->FillingComp, nullptr);
        EXPECT_TRUE(M->SetLink(TCompLink::Filling, &Filling));
        EXPECT_EQ(M->GetLink(TCompLink::Filling), &Filling);
        EXPECT_EQ(M->GetLink(TCompLink::Target), nullptr);
    }
    EXPECT_FALSE(M156.SetLink(TCompLink::SamplerSettings, &Filling));
    EXPECT_FALSE(M156.SetLink(TCompLink::Filling, &Filling));
    EXPECT_TRUE(M156.SetLink(TCompLink::SamplerSettings, &Settings));
    EXPECT_EQ(M156.SamplerSettingsComp, &Settings);
    EXPECT_EQ(M156.GetLink(TCompLink::SamplerSettings), &Settings);
    // Null is accepted and clears the link.
    EXPECT_TRUE(M156.SetLink(TCompLink::SamplerSettings, nullptr));
    EXPECT_EQ(M156.SamplerSettingsComp, nullptr);
}

using ProtocolMemory156 = ControllingTypesTest;

TEST_F(ProtocolMemory156, PassesTheDevicesStatusFlagsToItsSelectedDialog)
{
    TQK156 M(Device);
    Device.Comps = {&M};
    TFakeMemoryForm* Form = OpenInControllingMode(M);
    ASSERT_NE(Form, nullptr);
    Device.Flags = 0x21;
    // The argument is the old value; the dialog receives the device's current Flags. This call
    // passes 0x20 and the form records 0x21.
    M.StatusFlagsChanged(0x20);
    Device.Flags = 0x03;
    M.StatusFlagsChanged(0x21);
    Device.Controlling = false;
    M.StatusFlagsChanged(0x03);
    Device.Controlling = true;
    M.Selected = false;
    M.StatusFlagsChanged(0x03);
    EXPECT_EQ(Form->StatusFlags, (std::vector<quint8>{0x21, 0x03}));
    Device.Comps.clear();
}

TEST_F(ProtocolMemory156, AStoredFileOfTheInjectionSamplerShowsItDisabled)
{
    // Type and replay state have to be set before construction, because Enabled is read right
    // after it.
    Device.Type = TQK156::InjectionSamplerDeviceType;
    Device.IsReplaying = true;
    TQK156 M(Device);
    Device.Comps = {&M};
    EXPECT_FALSE(M.Enabled);
    // The stored record still answers its query.
    EXPECT_EQ(M.ConfigText.size(), 11);
    // With a dialog registered and controlling mode on, the click can fail to open it only because
    // the component is disabled.
    RegisterDialog(156);
    Device.Controlling = true;
    M.MouseDown({Qt::LeftButton, Qt::NoModifier, QPoint(10, 5)});
    EXPECT_EQ(M.ControllingForm, nullptr);
    Device.Comps.clear();
}

TEST_F(ProtocolMemory156, IsEnabledOnlineAndInOtherStoredFiles)
{
    // Each pair meets just one of the two conditions, type 15 or replaying; only both together
    // disable the component.
    for (const auto& [Type, Replaying] : {std::pair{15, false}, std::pair{1, true}}) {
        Device.Type = Type;
        Device.IsReplaying = Replaying;
        TQK156 M(Device);
        EXPECT_TRUE(M.Enabled) << Type;
    }
}

} // namespace
