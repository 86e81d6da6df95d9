/*
 * Reads the memory's size and block size when the component is built, then tracks status bits from
 * the data frames. The recording memories compare the bit with their own flag, repaint the linked
 * button on a change and refresh the dialog if the memory is selected in controlling mode. Type
 * 133 handles its frames separately, because it also watches for changed contents.
 */
#include "memories/QKDataMemories.h"

#include "comp/QKCommandCodes.h"
#include "interfaces/QKForm.h"
#include "memories/QKRecordingMemoryForm.h"

namespace {

TQKCompDefaults MemoryDefaults(quint16 Type)
{
    TQKCompDefaults D;
    D.CompType = Type;
    D.ClassName = QStringLiteral("TQK%1").arg(Type);
    D.CompName = QStringLiteral("Memory");
    return D;
}

} // namespace

TQKDataMemory::TQKDataMemory(TQKDeviceContext& Device, quint16 Type)
    : TQKDevCompControlling(Device, MemoryDefaults(Type))
{
    // The sizes are read once; a failed query leaves them 0.
    if (!SendInfoQuery())
        return;
    const QByteArray Reply = Device.LastReply();
    MemorySize = static_cast<quint32>(GetLongBE(Reply, MemorySizePos));
    BlockSize = GetWordBE(Reply, BlockSizePos);
}

bool TQKDataMemory::SendInfoQuery()
{
    return SendAndRecord(CommandPayload(cmdGetInfo), rcInfo);
}

bool TQKDataMemory::DialogTalk() const
{
    return Device.ControllingMode() && Selected;
}

TQKRecordingMemory::TQKRecordingMemory(TQKDeviceContext& Device, quint16 Type, quint16 ButtonType)
    : TQKDataMemory(Device, Type), ButtonType(ButtonType)
{
}

bool TQKRecordingMemory::SetLink(TCompLink Link, TQKDevComp* Target)
{
    // A null target passes for the right link kind and clears the button; a component of another
    // type is refused and the old link stays.
    if (Link != TCompLink::RecordingButton || (Target && Target->CompType != ButtonType))
        return false;
    RecordingButton = Target;
    return true;
}

TQKDevComp* TQKRecordingMemory::GetLink(TCompLink Link) const
{
    return Link == TCompLink::RecordingButton ? RecordingButton : nullptr;
}

void TQKRecordingMemory::RepaintRecordingButton()
{
    if (RecordingButton)
        RecordingButton->Repaint();
}

TQKRecordingMemoryForm* TQKRecordingMemory::Dialog() const
{
    // The cast gives null when no form is open or the form does not implement the interface, so
    // callers must test the result.
    return dynamic_cast<TQKRecordingMemoryForm*>(ControllingForm);
}

// The flag starts true, so a first frame with the bit clear counts as a change. SetRecordingActive
// writes the same flag, so a frame that merely confirms a command returns false.
bool TQKRecordingMemory::FollowRecordingBit(quint8 Status)
{
    const bool Recording = (Status & msRecording) != 0;
    if (Recording == FRecordingActive)
        return false;
    FRecordingActive = Recording;
    return true;
}

void TQKRecordingMemory::HandleStatus(const QByteArray& Data)
{
    // A frame without a status byte says nothing about recording.
    if (Data.isEmpty())
        return;
    if (FollowRecordingBit(GetByte(Data, DataStatusPos)))
        RepaintRecordingButton();
    if (DialogTalk())
        RefreshControllingForm();
}

void TQKRecordingMemory::RefreshControllingForm()
{
    if (TQKRecordingMemoryForm* D = Dialog())
        D->ChangeRecordingActiveInactive();
}

void TQK133::HandleStatus(const QByteArray& Data)
{
    if (Data.isEmpty())
        return;
    const quint8 Status = GetByte(Data, DataStatusPos);
    // The bit stays set over many frames: the bytes used are asked for once
    // each time it comes up, not on every frame.
    const bool WasChanged = MemoryChanged;
    // The old value has to be saved before this overwrites it. For frames with the bit 0, 1, 1, 0,
    // 1 a rise is seen at the second and the fifth.
    MemoryChanged = (Status & msMemoryChanged) != 0;
    // Unlike in the base class, the dialog is refreshed only when the recording bit changes.
    if (FollowRecordingBit(Status)) {
        if (DialogTalk())
            RefreshControllingForm();
        RepaintRecordingButton();
    }
    if (MemoryChanged && !WasChanged && DialogTalk())
        if (TQKRecordingMemoryForm* D = Dialog())
            D->GetBytesUsed();
}
