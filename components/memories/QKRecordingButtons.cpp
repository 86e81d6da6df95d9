/*
 * Switches a data memory's recording on or off, through the memory's open dialog when that is in
 * use and by a direct command otherwise. The linked component is reached by a cast to the
 * recording interface, and both the button's face and the choice between on and off come from the
 * state read there. The button keeps no copy of that state, so the memory has to be updated before
 * the repaint that ends a press.
 */
#include "memories/QKRecordingButtons.h"

#include "comp/QKBusyGuard.h"
#include "comp/QKCommandCodes.h"
#include "comp/QKComponentDevice.h"
#include "controlling/QKComponentForm.h"
#include "interfaces/QKForm.h"
#include "memories/QKRecordingTarget.h"

TQKRecordingButton::TQKRecordingButton(TQKDeviceContext& Device, quint16 Type)
    : TQKCommandButton(Device, Type, QStringLiteral("Button: Activate/Deactivate Recording"))
{
}

TQKRecordingTarget* TQKRecordingButton::Target() const
{
    return dynamic_cast<TQKRecordingTarget*>(TargetComp);
}

bool TQKRecordingButton::RecordingActive() const
{
    const TQKRecordingTarget* T = Target();
    return T && T->RecordingActive();
}

TQKCommandButton::TFace TQKRecordingButton::Face() const
{
    TFace F;
    F.EdgePressed = Pressing;
    F.State = RecordingActive() ? QStringLiteral("Recording ACTIVE") : QStringLiteral("Recording INACTIVE");
    F.Action =
        RecordingActive() ? QStringLiteral("Deactivate Recording") : QStringLiteral("Activate Recording");
    return F;
}

void TQKRecordingButton::Press()
{
    // A press that arrives while an earlier one is still being handled is dropped here.
    if (Pressing || !Enabled || !TargetComp)
        return;
    {
        // The inner block ends the guard before the last repaint; Pressing is cleared by then, so
        // the edge is drawn released.
        TQKBusyGuard Guard(Device);
        Pressing = true;
        Repaint();
        TQKComponentForm* Dialog = dynamic_cast<TQKComponentForm*>(TargetComp->ControllingForm);
        if (Device.ControllingMode() && TargetComp->Selected && Dialog)
            Dialog->ClickButton(QStringLiteral("buRecordingOnOff"));
        else
            SwitchRecording();
        Pressing = false;
    }
    Repaint();
}

void TQKRecordingButton::SwitchRecording()
{
    TQKRecordingTarget* T = Target();
    if (RecordingActive()) {
        // Without an operator to ask, recording stays on.
        TQKComponentDevice* X = ComponentDevice(Device);
        if (!X || !X->Confirm(QStringLiteral("Do you really want to deactivate recording ?")))
            return;
        // The memory's state changes only when SendCommand returns 1; after any other result it
        // stays as it was.
        if (Device.SendCommand(CompPayload(TargetComp->CompType, cmdRecordingOff)) == 1 && T)
            T->SetRecordingActive(false);
    } else if (Device.SendCommand(CompPayload(TargetComp->CompType, cmdRecordingOn)) == 1 && T) {
        T->SetRecordingActive(true);
    }
}
