/*
 * Reads the sampler settings and the mode byte when constructed, and shows the component as a
 * single name button. The settings are asked for one by one and kept in Coefficients, from which
 * RebuildCalibrationRecords can write them back as reply records. Otherwise the component is a
 * relay: it hands changed status flags to its open dialog, and the programs' permission to select
 * to the program selector.
 */
#include "samplers/QKSamplerSettings162.h"

#include "comp/QKCommandCodes.h"
#include "interfaces/QKForm.h"
#include "programs/QKProgramSelector148.h"
#include "programs/QKSamplerSupport.h"
#include "samplers/QKSamplerForm.h"

#include <QPainter>

namespace {
// A setting reply: address, code, echoed index, big-endian Single.
constexpr quint8 rcSamplerSetting = cmdGetSamplerSetting + 1;
constexpr int SettingReplySize = 8;
constexpr int NameLeft = 7, NameRight = 67, MarkRight = 5;
constexpr int TextDx = 2, TextDy = 5;

TQKChannelDefaults SettingsDefaults()
{
    TQKChannelDefaults D;
    D.CompType = 162;
    D.ClassName = QStringLiteral("TQK162");
    D.CompName = QStringLiteral("Sampler Settings ");
    D.CoefCounts = {quint8(TQK162::SettingCount)};
    D.RangeCount = 1;
    return D;
}
} // namespace

TQK162::TQK162(TQKDeviceContext& Device)
    : TQKDevCompMonitoring(Device, SettingsDefaults()),
      TQKLinkSet({TCompLink::ProgramSelector, TCompLink::Pressure})
{
    DisableWhenReplayingTovr(*this);
    NameRect = RowRect(NameLeft, 0, NameRight, Height);
    MarkRect = RowRect(0, 0, MarkRight, Height);
    // The result is not checked: the mode is still asked for and the channel settings are still
    // loaded when a setting stays unanswered.
    QuerySettings();
    // The mode is no configuration record: a replayed file has no answer for it.
    if (!Device.Replaying() && Device.SendCommand(CommandPayload(cmdGetState)) == 1)
        SamplerMode = GetByte(Device.LastReply(), ReplyArgPos);
    LoadChannelSettings();
}

bool TQK162::QuerySetting(int Index)
{
    // A reply counts only if it is long enough and repeats the requested index, so an answer for
    // setting 4 cannot end up in coefficient 3.
    const auto EchoesIndex = [Index](const QByteArray& Reply) {
        return Reply.size() >= SettingReplySize && GetByte(Reply, ReplyArgPos) == Index;
    };
    if (!SendAndRecord(CommandPayload(cmdGetSamplerSetting, QByteArray(1, char(Index))), rcSamplerSetting,
                       EchoesIndex))
        return false;
    Coefficients[size_t(Index)] = GetSingleBE(Device.LastReply(), ReplyValuePos);
    return true;
}

bool TQK162::QuerySettings()
{
    // A failure at index 4 leaves 0 to 3 newly read and 4 to 12 with their earlier values.
    for (int I = 0; I < SettingCount; ++I)
        if (!QuerySetting(I))
            return false;
    return true;
}

bool TQK162::QueryConfiguration()
{
    return QuerySettings();
}

void TQK162::RebuildCalibrationRecords()
{
    // Coefficient records would answer none of the settings' queries in a
    // replayed file: the records keep the form of the settings' replies.
    QByteArray Config;
    for (int I = 0; I < SettingCount; ++I) {
        const QByteArray Reply =
            CommandPayload(rcSamplerSetting, QByteArray(1, char(I))) + SingleToBE(Coefficients[size_t(I)]);
        // Each record is a kind byte, a length byte and the reply itself. The length has to be
        // that of the finished reply, which is why the reply is built first.
        Config.append(char(ConfigRecordKind)).append(char(Reply.size())).append(Reply);
    }
    // Replaces the whole text instead of adding to it, so repeated calls do not pile up records.
    ConfigText = Config;
}

void TQK162::SetCompWidth(int NewWidth)
{
    Width = NewWidth;
    // QRect::bottom() is top plus height minus 1, so 1 is added to get back the lower edge that
    // RowRect was given: for a height of 20 it returns 19. Without it the name box would lose a
    // pixel row at each call.
    NameRect = RowRect(NameRect.left(), NameRect.top(), Width, NameRect.bottom() + 1);
}

void TQK162::Paint(QPainter& P)
{
    EraseBackground(P);
    DrawSelectionMark(P, MarkRect);
    DrawName(P, NameRect);
}

void TQK162::DrawName(QPainter& P, const QRect& Rect)
{
    // Hover and press show an edge only while no command holds the device.
    const bool Edge = (Hovered || Pressed) && !Device.Busy();
    DrawButtonFace(P, Rect, Edge, Pressed, BF_MIDDLE | BF_RECT);
    const QRect R = ShrinkRect(Rect, 1);
    P.setFont(SmallRowFont());
    P.setPen(ColorFromTColor(clWindowText));
    TextOutAt(P, R.left() + TextDx, R.top() + TextDy, CompName, R);
}

// The old flags are ignored; the dialog gets the device's current ones.
void TQK162::StatusFlagsChanged(quint8)
{
    if (TQKSamplerForm* F = ShownDialog<TQKSamplerForm>(*this))
        F->StatusChanged(StatusFlagsOf(Device));
}

TQK148* TQK162::ProgramSelector() const
{
    return LinkAs<TQK148>(TCompLink::ProgramSelector);
}

// Does nothing when no selector is linked, so callers need not check.
void TQK162::SetProgramSelection(bool Allowed)
{
    if (TQK148* S = ProgramSelector())
        S->SetSelectionAllowed(Allowed);
}

double TQK162::GetPressureFullScale() const
{
    return PressureFullScaleOf(GetLink(TCompLink::Pressure));
}
