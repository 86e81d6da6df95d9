#pragma once
// The program selector as the device's assembly site sees it: the member
// types from its information reply, attaching the components of those
// types, and asking the instrument which member is active. The selector
// type implements it; the site finds it with a dynamic_cast of the
// TQKDevComp*.

#include "QKDevComp.h"

#include <QList>
#include <QtGlobal>

class TQKSelectorMembersIntf
{
  public:
    virtual ~TQKSelectorMembersIntf() = default;
    // The member program types in reply order.
    virtual QList<quint16> MemberTypeList() const = 0;
    // Attaches Member to the selector; it becomes the member at Position
    // (a later component of the same type replaces an earlier one).
    virtual void AttachMember(TQKDevComp* Member, int Position) = 0;
    virtual void QueryActiveProgram() = 0;
};

inline TQKSelectorMembersIntf* SelectorMembers(TQKDevComp* C)
{
    return dynamic_cast<TQKSelectorMembersIntf*>(C);
}
