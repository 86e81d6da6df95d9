#pragma once
// The program selector a group member reports its clicks to.

class TQKDevCompControllingGroup;

class TQKProgramSelectorIntf
{
  public:
    virtual ~TQKProgramSelectorIntf() = default;
    // Selects the member's program when it is not the active one and
    // selection is allowed.
    virtual void MemberClicked(TQKDevCompControllingGroup& Member) = 0;
};
