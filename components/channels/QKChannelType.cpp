#include "channels/QKChannelType.h"

#include "comp/QKCommandCodes.h"
#include "comp/QKComponentDevice.h"
#include "controlling/QKComponentForm.h"
#include "core/QKChannelFormats.h"
#include "interfaces/QKForm.h"

#include <algorithm>

TQKChannelDefaults TQKChannelType::TableDefaults(quint16 Type)
{
    const TChannelTypeInfo* I = FindChannelType(Type);
    TQKChannelDefaults D;
    D.CompType = Type;
    D.ClassName = QStringLiteral("TQK") + QString::number(Type);
    if (!I)
        return D;
    D.CompName = QString::fromUtf8(I->CompName);
    D.CompUnit = QString::fromUtf8(I->CompUnit);
    D.CompColor = TColor(I->CompColor);
    D.CurrentDraw = I->CurrentDraw;
    D.PenWidth = 1;
    D.RawNames[0] = QString::fromUtf8(I->RawName1);
    D.RawNames[1] = QString::fromUtf8(I->RawName2);
    D.RawCount = quint8(I->RawCount);
    D.RangeCount = quint8(I->RangeCount);
    D.CoefCounts.assign(std::size_t(std::max(I->RangeCount, 1)), quint8(I->CoefsPerRange));
    // Decimals that follow the range are settled once the range is known.
    D.DefaultDecimals = quint8(I->DefaultDecimals == kDecimalsFromRange ? 0 : I->DefaultDecimals);
    return D;
}

namespace {
const TChannelTypeInfo& RowOf(quint16 Type)
{
    static const TChannelTypeInfo Empty{};
    const TChannelTypeInfo* I = FindChannelType(Type);
    return I ? *I : Empty;
}
} // namespace

TQKChannelType::TQKChannelType(TQKDeviceContext& Device, quint16 Type)
    : TQKDevCompMonitoring(Device, TableDefaults(Type)), Info(RowOf(Type))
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
