#pragma once
// What the assembly needs of the program selector (type 148): its member
// program types in order, the member found for each position, and the query
// of the member that is active.

#include <QList>
#include <QtGlobal>

class TQKDevComp;

class TQKProgramSelectorMembers
{
  public:
    virtual ~TQKProgramSelectorMembers() = default;
    virtual QList<quint16> MemberTypes() const = 0;
    virtual void SetMember(int Position, TQKDevComp* Member) = 0;
    virtual void QueryActiveProgram() = 0;
};
