#pragma once
// The program selector 148: knows which program types belong together and
// which of them is active on the instrument. No row and no dialog; its
// members are group rows with a check box, and a click on a member's name
// asks the selector to make that program the active one. The instrument's
// reply, not the request, decides the active member.

#include "comp/QKDevComp.h"
#include "comp/QKProgramSelectorMembers.h"
#include "interfaces/QKProgramSelectorIntf.h"
#include "programs/QKProgramTarget.h"

#include <vector>

class TQKDevCompControllingGroup;

class TQK148 : public TQKDevComp,
               public TQKProgramSelectorIntf,
               public TQKProgramSelectorMembers,
               public TQKProgramTarget
{
  public:
    // Members with an active bit: index 0 is 0x01 ... index 7 is 0x80.
    static constexpr int MaskedMembers = 8;

    explicit TQK148(TQKDeviceContext& Device);

    bool QueryConfiguration() override;
    void StatusFlagsChanged(quint8 OldFlags) override;

    // --- the assembly (it attaches the group members itself) ---
    // The member types from the information reply, in reply order.
    QList<quint16> MemberTypes() const override;
    // Member becomes the member at Position (a later component of the same
    // type replaces an earlier one).
    void SetMember(int Position, TQKDevComp* Member) override;
    void QueryActiveProgram() override;
    // Attaches a group member to the selector and makes it the member at
    // Position, as the assembly does.
    void AttachMember(TQKDevComp* Member, int Position);

    // --- the members and the program button 32795 ---
    void MemberClicked(TQKDevCompControllingGroup& Member) override;
    void SelectProgram(int Index);
    void SetSelectionAllowed(bool Value);
    void ToggleActiveProgram();

    // As the program button 32795 sees the selector: the sampler's flag.
    bool ProgramActive() const override;
    bool Switching() const override { return false; }
    void ToggleProgram() override { ToggleActiveProgram(); }

    // The member index of an active-program byte (several bits or none: 0).
    static int IndexOfMask(quint8 Mask);
    // The mask that selects member Index.
    static quint8 MaskOfIndex(int Index);

    quint8 MemberCount = 0;
    std::vector<quint16> FMemberTypes;
    std::vector<TQKDevComp*> Members;
    int ActiveIndex = -1;
    bool SelectionAllowed = true;

  private:
    bool ReadMembers();
    // Unchecks the old active member and checks the new one.
    void MakeActive(int Index);
    void SetMemberChecked(int Index, bool Checked);
};
