/*
 * Keeps the list of selectable programs and the one that is active on the instrument. The member
 * types are read at construction; the assembly then fills the matching slots, and a query or a
 * click sets the active index from the instrument's reply. Slots and types share one index, which
 * is also the bit number in the mask sent to the instrument. Selection is locked while a program
 * runs, and the program button's toggle is handed to the checked member.
 */
#include "programs/QKProgramSelector148.h"

#include "comp/QKCommandCodes.h"
#include "comp/QKDevCompControllingGroup.h"
#include "programs/QKSamplerSupport.h"

namespace {
// Information reply: the member types, 16-bit each, from position 4.
constexpr int MembersPos = 4;
constexpr int ReplyHeader = 3;
constexpr int TypeSize = 2;
} // namespace

TQK148::TQK148(TQKDeviceContext& Device)
    : TQKDevComp(Device, ComponentDefaults(148, QStringLiteral("Program Selector")))
{
    // Read here so that the assembly can ask for the member types as soon as the object exists. If
    // the query fails the lists stay empty, and the range checks below turn member access into a
    // no-op.
    ReadMembers();
}

bool TQK148::ReadMembers()
{
    if (!SendAndRecord(CommandPayload(cmdGetInfo), rcInfo))
        return false;
    const QByteArray Reply = Device.LastReply();
    // A reply of 9 bytes gives (9 - 3) / 2 = 3 members, read at positions 4, 6 and 8.
    MemberCount = quint8((Reply.size() - ReplyHeader) / TypeSize);
    FMemberTypes.clear();
    for (int I = 0; I < MemberCount; ++I)
        FMemberTypes.push_back(GetWordBE(Reply, MembersPos + TypeSize * I));
    // One empty slot per type; this size is the bound that the position checks rely on. Slots stay
    // null until the assembly fills them.
    Members.assign(FMemberTypes.size(), nullptr);
    return true;
}

bool TQK148::QueryConfiguration()
{
    // The members stay those the assembly linked; a changed list shows as a
    // changed configuration.
    return SendAndRecord(CommandPayload(cmdGetInfo), rcInfo);
}

QList<quint16> TQK148::MemberTypes() const
{
    return QList<quint16>(FMemberTypes.begin(), FMemberTypes.end());
}

void TQK148::SetMember(int Position, TQKDevComp* Member)
{
    if (Position >= 0 && Position < int(Members.size()))
        Members[size_t(Position)] = Member;
}

void TQK148::AttachMember(TQKDevComp* Member, int Position)
{
    if (!Member || Position < 0 || Position >= int(Members.size()))
        return;
    // A member that is not a group row is stored all the same, but it gets no link back to the
    // selector.
    if (auto* G = dynamic_cast<TQKDevCompControllingGroup*>(Member))
        G->AttachToSelector(this);
    SetMember(Position, Member);
}

int TQK148::IndexOfMask(quint8 Mask)
{
    // Bit 0 needs no test because 0 is also the fallback: 0x04 gives 2, while 0x01, 0x06 and 0x00
    // all give 0.
    for (int I = 1; I < MaskedMembers; ++I)
        if (Mask == quint8(1u << I))
            return I;
    return 0;
}

quint8 TQK148::MaskOfIndex(int Index)
{
    // Index 3 gives 0x08; an index outside 1 to 7 gives 0x01, the mask of member 0.
    return (Index >= 1 && Index < MaskedMembers) ? quint8(1u << Index) : quint8(0x01);
}

void TQK148::SetMemberChecked(int Index, bool Checked)
{
    if (Index < 0 || Index >= int(Members.size()))
        return; // the instrument named no member of the list
    if (auto* G = dynamic_cast<TQKDevCompControllingGroup*>(Members[size_t(Index)]))
        G->SetChecked(Checked);
}

void TQK148::MakeActive(int Index)
{
    // Unchecking comes first, so a member that is made active again ends up checked. ActiveIndex
    // is negative until the first answer.
    if (ActiveIndex >= 0)
        SetMemberChecked(ActiveIndex, false);
    SetMemberChecked(Index, true);
    ActiveIndex = Index;
}

void TQK148::QueryActiveProgram()
{
    if (Device.Replaying())
        return;
    if (Device.SendCommand(CommandPayload(cmdGetState)) != 1)
        return;
    MakeActive(IndexOfMask(GetByte(Device.LastReply(), ReplyArgPos)));
}

void TQK148::MemberClicked(TQKDevCompControllingGroup& Member)
{
    int Index = -1;
    for (size_t I = 0; I < Members.size(); ++I)
        if (Members[I] == &Member)
            Index = int(I);
    // A click on the member that is already active sends nothing, nor does one made while
    // selection is locked.
    if (Index >= 0 && Index != ActiveIndex && SelectionAllowed)
        SelectProgram(Index);
}

void TQK148::SelectProgram(int Index)
{
    if (!Device.DeviceConnected())
        return;
    const QByteArray Mask(1, char(MaskOfIndex(Index)));
    if (Device.SendCommand(CommandPayload(cmdSetState, Mask)) != 1)
        return;
    // If member 2 is active, 3 is requested and the instrument answers 0x04, the answer is 2 again
    // and the check mark stays where it was.
    const int Answered = IndexOfMask(GetByte(Device.LastReply(), ReplyArgPos));
    if (Answered != ActiveIndex)
        MakeActive(Answered);
}

void TQK148::SetSelectionAllowed(bool Value)
{
    SelectionAllowed = Value;
    for (TQKDevComp* M : Members)
        if (auto* G = dynamic_cast<TQKDevCompControllingGroup*>(M)) {
            G->GroupEnabled = Value;
            G->Repaint();
        }
}

void TQK148::ToggleActiveProgram()
{
    for (TQKDevComp* M : Members) {
        auto* G = dynamic_cast<TQKDevCompControllingGroup*>(M);
        // A member with a program button of its own (the depth programming
        // 129) is switched by that button, not through the selector.
        if (G && G->Checked && !dynamic_cast<TQKProgramTarget*>(G))
            G->ToggleProgram();
    }
}

bool TQK148::ProgramActive() const
{
    return (StatusFlagsOf(Device) & sfSamplerActive) != 0;
}

void TQK148::StatusFlagsChanged(quint8 OldFlags)
{
    if (Device.DeviceType() != TovrDeviceType)
        return;
    // Acts only when the flag flips, and only for device type 15, since the flag is defined for
    // that type's status byte.
    const quint8 Now = StatusFlagsOf(Device);
    // While a sampler program is active no other program can be selected.
    if ((Now & sfSamplerActive) != (OldFlags & sfSamplerActive))
        SetSelectionAllowed((Now & sfSamplerActive) == 0);
}
