#include "comp/QKDevComp.h"

#include "comp/QKCommandCodes.h"
#include "comp/QKControllingFormFactory.h"
#include "core/QKFunctions.h"
#include "interfaces/QKComponentsWindowIntf.h"
#include "interfaces/QKForm.h"

#include <QPainter>

namespace {
constexpr int MaxCompName = 45;
constexpr int MaxCompUnit = 8;
// A reply's address and reply code come before its arguments.
constexpr int ReplyHeaderSize = ReplyCodePos;
// The selection dot: 5 x 5 pixels, 8 pixels below the row's top.
constexpr int MarkDotTop = 8;
constexpr int MarkDotRight = 5;
constexpr int MarkDotBottom = 13;
// A record holds its length in one byte.
constexpr int MaxRecordPayload = 255;
constexpr quint16 FirstProgramType = 32767;
} // namespace

TQKDevComp::TQKDevComp(TQKDeviceContext& Device, const TQKCompDefaults& Defaults)
    : Device(Device), ClassName(Defaults.ClassName), CompColor(Defaults.CompColor),
      CompName(Defaults.CompName.left(MaxCompName)), CompUnit(Defaults.CompUnit.left(MaxCompUnit)),
      CurrentDraw(Defaults.CurrentDraw), CompType(Defaults.CompType)
{
    // The type's own current draw is summed by the device from CurrentDraw.
}

TQKDevComp::~TQKDevComp()
{
    if (ControllingForm) {
        if (Device.CurrentForm() == ControllingForm)
            Device.SetCurrentForm(nullptr);
        ReleaseControllingForm();
    }
}

QString TQKDevComp::SectionName() const
{
    return Device.IdentStr() + ClassName;
}

QByteArray TQKDevComp::CommandPayload(quint8 Code, const QByteArray& Args) const
{
    QByteArray P = WordToBE(CompType);
    P.append(char(Code));
    P.append(Args);
    return P;
}

void TQKDevComp::Repaint()
{
    if (TQKComponentsWindowIntf* W = Device.ComponentsWindow())
        W->RepaintRow(*this);
}

void TQKDevComp::Paint(QPainter& P)
{
    EraseBackground(P);
    DrawSelectionMark(P, MarkRect);
}

void TQKDevComp::DrawSelectionMark(QPainter& P, const QRect& Pos)
{
    const QColor C = ColorFromTColor(Selected ? clBlack : clBtnFace);
    P.save();
    P.setPen(C);
    P.setBrush(C);
    P.drawEllipse(
        QRect(QPoint(Pos.left(), Pos.top() + MarkDotTop), QPoint(MarkDotRight - 1, MarkDotBottom - 1)));
    P.restore();
}

void TQKDevComp::DrawButtonFace(QPainter& P, const QRect& R, bool WithEdge, bool Pressed, int Flags) const
{
    P.setBrush(ColorFromTColor(clBtnFace));
    if (WithEdge)
        DrawEdge(P, R, SelectionEdges[Pressed ? 1 : 0], Flags);
    else
        FillRectColor(P, R, clBtnFace);
}

bool TQKDevComp::ReplyIsGood(const QByteArray& Payload, quint8 ExpectedReply, const QByteArray& Reply) const
{
    // A replayed file answers an unknown query with an empty reply.
    if (Reply.size() < ReplyHeaderSize || Reply.size() > MaxRecordPayload)
        return false;
    if (GetByte(Reply, ReplyCodePos) != ExpectedReply)
        return false;
    return Reply.left(2) == Payload.left(2);
}

bool TQKDevComp::SendAndRecord(const QByteArray& Payload, quint8 ExpectedReply, const TReplyCheck& Check)
{
    if (Device.SendCommand(Payload) != 1)
        return false;
    const QByteArray Reply = Device.LastReply();
    if (!ReplyIsGood(Payload, ExpectedReply, Reply) || (Check && !Check(Reply))) {
        Device.DebugLog(QStringLiteral("%1: unexpected reply %2").arg(ClassName, BytesToDump(Reply)));
        return false;
    }
    ConfigText.append(char(ConfigRecordKind));
    ConfigText.append(char(Reply.size()));
    ConfigText.append(Reply);
    return true;
}

bool TQKDevComp::RequeryConfiguration()
{
    // Types from 32767 on are made by the program (battery, computed
    // channels, buttons): asked at its own address the instrument would not
    // answer, and the silence would read as a changed configuration.
    if (CompType >= FirstProgramType)
        return false;
    const QByteArray Previous = ConfigText;
    ConfigText.clear();
    if (!QueryConfiguration()) {
        // Keep the records that were known good; the device treats it as a change.
        ConfigText = Previous;
        return true;
    }
    return ConfigText != Previous;
}

void TQKDevComp::NotifyConfigurationChanged()
{
    RebuildCalibrationRecords();
    Device.SetRecalcPending(true);
    if (Device.DeviceConnected())
        Device.RestartAfterConfigChange();
    else
        Device.SetFileModified(true);
}

void TQKDevComp::CreateControllingForm()
{
    ControllingForm = Device.ControllingFormFactory().Create(CompType, *this);
}

void TQKDevComp::OpenControllingForm()
{
    if (!ControllingForm) {
        CreateControllingForm();
        if (!ControllingForm)
            return; // this type has no dialog
        RefreshControllingForm();
        ControllingForm->SetCaption(CompName + " [" + CompUnit + "]");
    }
    TQKForm* Form = ControllingForm;
    Device.SelectComponent(this);
    Device.SetColorPanel(CompColor);
    Form->Show();
    TQKForm* Current = Device.CurrentForm();
    if (Current != Form) {
        if (Current && Current == Device.DiagramWindow()) {
            // The diagram window comes back when controlling mode is left.
            Current->Hide();
        } else if (Current) {
            if (TQKDevComp* Other = Current->Component(); Other && Other != this)
                Other->ReleaseControllingForm();
        }
        Device.SetCurrentForm(Form);
    }
    Form->SetFocus();
}

void TQKDevComp::ReleaseControllingForm()
{
    if (!ControllingForm)
        return;
    TQKForm* Form = ControllingForm;
    ControllingForm = nullptr;
    Form->Release();
}
