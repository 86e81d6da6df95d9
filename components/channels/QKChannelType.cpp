#include "channels/QKChannelType.h"

#include "comp/QKCommandCodes.h"
#include "comp/QKComponentDevice.h"
#include "controlling/QKComponentForm.h"
#include "core/QKChannelFormats.h"
#include "interfaces/QKForm.h"

namespace {
const TChannelTypeInfo& RowOf(quint16 Type)
{
    static const TChannelTypeInfo Empty{};
    const TChannelTypeInfo* I = FindChannelType(Type);
    return I ? *I : Empty;
}
} // namespace

TQKChannelType::TQKChannelType(TQKDeviceContext& Device, quint16 Type)
    : TQKDevCompMonitoring(Device, ChannelDefaultsOf(Type)), Info(RowOf(Type))
{
}

bool TQKChannelType::SendInfoQuery()
{
    return SendAndRecord(CommandPayload(cmdGetInfo), rcInfo);
}

void TQKChannelType::ReadAllCoefficients()
{
    const int Total = TotalCoefficients();
    for (int I = 0; I < Total; ++I)
        QueryCoefficient(I);
}

bool TQKChannelType::RequeryInfoAndCoefficients()
{
    if (!SendInfoQuery())
        return false;
    const int Total = TotalCoefficients();
    for (int I = 0; I < Total; ++I)
        if (!QueryCoefficient(I))
            return false;
    return true;
}

void TQKChannelType::FinishSample()
{
    ShowNewSample();
    if (RefreshWanted())
        RefreshControllingForm();
}

TQKComponentForm* TQKChannelType::Form() const
{
    return dynamic_cast<TQKComponentForm*>(ControllingForm);
}

void TQKChannelType::SetFormLabel(const QString& Name, const QString& Text) const
{
    if (TQKComponentForm* F = Form())
        F->SetLabel(Name, Text);
}

QString TQKChannelType::CursorValueText(const TQKDevCompMonitoring* Channel) const
{
    const TChannelInput V = InputValue(Channel, Device.CursorSample());
    return V ? FormatFloatDot(DecimalFormat(Channel->Decimals), *V) : QString();
}

TQKComponentDevice* TQKChannelType::Extras() const
{
    // Found once: the cross-cast compares type names, and the trip counter
    // asks for it three times a sample (a fifth of a long replay). Only a
    // found one is kept, in case a component is made while the device's own
    // construction is still under way.
    if (!FExtras)
        FExtras = ComponentDevice(Device);
    return FExtras;
}
