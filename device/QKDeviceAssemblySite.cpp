#include "QKDeviceAssemblySite.h"

#include "QKDevice.h"
#include "comp/QKDevCompControllingGroup.h"
#include "comp/QKDevCompMonitoring.h"
#include "comp/QKLinkedComponent.h"
#include "comp/QKProgramSelectorMembers.h"

TQKDevComp* TQKDeviceAssemblySite::CreateComponent(quint16 Type)
{
    return D.CreateComponent(Type);
}

bool TQKDeviceAssemblySite::ConfigAborted() const
{
    return D.ConfigAborted;
}

void TQKDeviceAssemblySite::RegisterPressureComponent(TQKDevComp* C)
{
    D.RegisterPressureComponent(C);
}

void TQKDeviceAssemblySite::SetLink(TQKDevComp* C, TCompLink Link, TQKDevComp* Target)
{
    // A type without link fields has no use for the link.
    if (auto* L = dynamic_cast<TQKLinkedComponent*>(C))
        L->SetLink(Link, Target); // a link the type has no use for is refused there
}

TQKDevComp* TQKDeviceAssemblySite::GetLink(TQKDevComp* C, TCompLink Link) const
{
    const auto* L = dynamic_cast<const TQKLinkedComponent*>(C);
    return L ? L->GetLink(Link) : nullptr;
}

void TQKDeviceAssemblySite::InitFromInputs(TQKDevComp* C)
{
    if (auto* L = dynamic_cast<TQKLinkedComponent*>(C))
        L->InitFromInputs();
}

void TQKDeviceAssemblySite::LoadChannelSettings(TQKDevComp* C)
{
    if (auto* M = dynamic_cast<TQKDevCompMonitoring*>(C))
        M->LoadChannelSettings();
}

void TQKDeviceAssemblySite::CopyDefaultDecimals(TQKDevComp* From, TQKDevComp* To)
{
    auto* F = dynamic_cast<TQKDevCompMonitoring*>(From);
    auto* T = dynamic_cast<TQKDevCompMonitoring*>(To);
    if (F && T)
        T->DefaultDecimals = F->DefaultDecimals;
}

QList<quint16> TQKDeviceAssemblySite::SelectorMemberTypes(TQKDevComp* Selector)
{
    auto* S = dynamic_cast<TQKProgramSelectorMembers*>(Selector);
    return S ? S->MemberTypes() : QList<quint16>{};
}

void TQKDeviceAssemblySite::AttachToSelector(TQKDevComp* Member, TQKDevComp* Selector, int Position)
{
    if (auto* G = dynamic_cast<TQKDevCompControllingGroup*>(Member))
        G->AttachToSelector(dynamic_cast<TQKProgramSelectorIntf*>(Selector));
    if (auto* S = dynamic_cast<TQKProgramSelectorMembers*>(Selector))
        S->SetMember(Position, Member);
}

void TQKDeviceAssemblySite::QueryActiveProgram(TQKDevComp* Selector)
{
    if (auto* S = dynamic_cast<TQKProgramSelectorMembers*>(Selector))
        S->QueryActiveProgram();
}

quint16 TQKDeviceAssemblySite::TypeOf(TQKDevComp* C) const
{
    return C ? C->CompType : 0;
}
