/*
 * Tracks the state of a pressure program from the data frames and starts or stops it on request. A
 * toggle sends the command, takes over the new state if the command succeeded and leaves the
 * switching mark set; the next status frame clears the mark and overrides the state with the
 * instrument's own.
 */
#include "programs/QKPressureProgram166.h"

#include "comp/QKBusyGuard.h"
#include "comp/QKCommandCodes.h"
#include "interfaces/QKForm.h"
#include "programs/QKProgramStateForm.h"
#include "programs/QKSamplerSupport.h"

TQK166::TQK166(TQKDeviceContext& Device)
    : TQKPressureProgram(Device, 166, {TCompLink::Pressure, TCompLink::ProgramButton})
{
}

void TQK166::HandleStatus(const QByteArray& Data)
{
    FProgramActive = (GetByte(Data, DataStatusPos) & msProgramRunning) != 0;
    // The instrument has answered the start or stop with this frame.
    FSwitching = false;
    const int Position = TripPositionOf(Device);
    if (FProgramActive == LastProgramActive && Position == StoredPosition)
        return;
    // ToggleProgram leaves LastProgramActive alone, so the first frame that confirms a switch
    // still counts as a change and repaints the program button.
    ChangeDialogButtons();
    if (TQKDevComp* B = ProgramButton())
        B->Repaint();
    LastProgramActive = FProgramActive;
    StoredPosition = Position;
}

void TQK166::ToggleProgram()
{
    if (FSwitching || !Enabled)
        return;
    TQKBusyGuard Guard(Device);
    FSwitching = true;
    if (FProgramActive) {
        if (Device.SendCommand(CommandPayload(cmdProgramStop)) == 1)
            FProgramActive = false;
    } else if (TripPositionOf(Device) == 0) {
        if (Device.SendCommand(CommandPayload(cmdProgramStart)) == 1)
            FProgramActive = true;
    }
    ChangeDialogButtons();
}

void TQK166::ChangeDialogButtons()
{
    if (TQKProgramStateForm* F = ShownDialog<TQKProgramStateForm>(*this))
        F->ChangeButtons();
}
