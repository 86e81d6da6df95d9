/*
 * Reads three words from the information reply and forwards events to the open dialog: the water
 * sampler memories have it fetch missing records, 156 hands it the device's status flags. Both
 * kinds hold one link to a component of a fixed type. An event is dropped unless the memory is
 * selected in controlling mode and its form implements the protocol interface.
 */
#include "memories/QKProtocolMemories.h"

#include "comp/QKCommandCodes.h"
#include "comp/QKComponentDevice.h"
#include "interfaces/QKForm.h"
#include "memories/QKProtocolMemoryForm.h"

namespace {

TQKCompDefaults ProtocolDefaults(quint16 Type)
{
    TQKCompDefaults D;
    D.CompType = Type;
    D.ClassName = QStringLiteral("TQK%1").arg(Type);
    D.CompName = QStringLiteral("Memory");
    return D;
}

// A link to a component of the one type it needs (null clears it).
bool SetTypedLink(TQKDevComp*& Field, TQKDevComp* Target, quint16 Type)
{
    // Null skips the type test; a wrong type leaves the previous link in place.
    if (Target && Target->CompType != Type)
        return false;
    Field = Target;
    return true;
}

} // namespace

// Sends no query itself: the derived constructors call ReadInfo, so 156 can settle Enabled first.
TQKProtocolMemory::TQKProtocolMemory(TQKDeviceContext& Device, quint16 Type)
    : TQKDevCompControlling(Device, ProtocolDefaults(Type))
{
}

bool TQKProtocolMemory::QueryConfiguration()
{
    return SendAndRecord(CommandPayload(cmdGetInfo), rcInfo);
}

void TQKProtocolMemory::ReadInfo()
{
    // After a failed query the words keep their initial zeros.
    if (!QueryConfiguration())
        return;
    const QByteArray Reply = Device.LastReply();
    for (size_t I = 0; I < InfoWords.size(); ++I)
        InfoWords[I] = GetWordBE(Reply, InfoWordPos[I]);
}

TQKProtocolMemoryForm* TQKProtocolMemory::Dialog() const
{
    return dynamic_cast<TQKProtocolMemoryForm*>(ControllingForm);
}

TQKSamplerProtocolMemory::TQKSamplerProtocolMemory(TQKDeviceContext& Device, quint16 Type)
    : TQKProtocolMemory(Device, Type)
{
    ReadInfo();
}

void TQKSamplerProtocolMemory::FetchNewRecords()
{
    if (!DialogTalk())
        return;
    if (TQKProtocolMemoryForm* D = Dialog())
        D->GetMissingFilesFromMem();
}

bool TQKSamplerProtocolMemory::SetLink(TCompLink Link, TQKDevComp* Target)
{
    // The link kind is tested first, so another kind returns false without touching FillingComp.
    return Link == TCompLink::Filling && SetTypedLink(FillingComp, Target, FillingType);
}

TQKDevComp* TQKSamplerProtocolMemory::GetLink(TCompLink Link) const
{
    return Link == TCompLink::Filling ? FillingComp : nullptr;
}

TQK156::TQK156(TQKDeviceContext& Device) : TQKProtocolMemory(Device, 156)
{
    // A stored file of the injection sampler is shown without its controls.
    if (Device.DeviceType() == InjectionSamplerDeviceType && Device.Replaying())
        Enabled = false;
    ReadInfo();
}

// The argument carries the old flags and is ignored; the dialog gets the current ones, read from
// the device.
void TQK156::StatusFlagsChanged(quint8)
{
    if (!DialogTalk())
        return;
    TQKComponentDevice* X = ComponentDevice(Device);
    TQKProtocolMemoryForm* D = Dialog();
    if (X && D)
        D->StatusChanged(X->StatusFlags());
}

bool TQK156::SetLink(TCompLink Link, TQKDevComp* Target)
{
    return Link == TCompLink::SamplerSettings &&
           SetTypedLink(SamplerSettingsComp, Target, SamplerSettingsType);
}

TQKDevComp* TQK156::GetLink(TCompLink Link) const
{
    return Link == TCompLink::SamplerSettings ? SamplerSettingsComp : nullptr;
}
