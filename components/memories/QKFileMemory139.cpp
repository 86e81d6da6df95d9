/*
 * Reads the file count, file size and block size once at construction, then follows the language
 * bit of the data frames and passes a change on to the dialog of the selected memory.
 */
#include "memories/QKFileMemory139.h"

#include "comp/QKCommandCodes.h"
#include "interfaces/QKForm.h"
#include "memories/QKFileMemoryForm.h"

TQK139::TQK139(TQKDeviceContext& Device)
    : TQKDevCompControlling(
          Device, {Type, QStringLiteral("TQK139"), QStringLiteral("Memory"), QString(), clBlack, 0.0})
{
    // The geometry is read once; a failed query leaves it 0.
    if (!QueryConfiguration())
        return;
    const QByteArray Reply = Device.LastReply();
    FileCount = GetWordBE(Reply, FileCountPos);
    FileSize = GetWordBE(Reply, FileSizePos);
    BlockSize = GetWordBE(Reply, BlockSizePos);
}

bool TQK139::QueryConfiguration()
{
    return SendAndRecord(CommandPayload(cmdGetInfo), rcInfo);
}

void TQK139::HandleStatus(const QByteArray& Data)
{
    if (Data.isEmpty())
        return;
    GermanTexts = (GetByte(Data, DataStatusPos) & msGermanTexts) != 0;
    // LastGermanTexts starts false, so a first frame with the bit clear ends here and only a set
    // bit counts as a change.
    if (GermanTexts == LastGermanTexts)
        return;
    LastGermanTexts = GermanTexts;
    if (Device.ControllingMode() && Selected)
        RefreshControllingForm();
}

void TQK139::RefreshControllingForm()
{
    if (auto* D = dynamic_cast<TQKFileMemoryForm*>(ControllingForm))
        D->ChangeLanguage(GermanTexts);
}
