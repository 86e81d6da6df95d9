/*
 * Runs the depth program of the sampler: it starts and stops it, follows its state in the data
 * frames and tells the linked components about changes. A toggle sets the state provisionally and
 * marks it as switching; HandleStatus then takes over the instrument's state and settles the mark.
 * The Last... fields hold what was last passed on, and comparing against them triggers the
 * fetching of protocol records and the refresh of dialogs, filling and selector. Error bits are
 * queried separately once the device-on bit has gone.
 */
#include "samplers/QKDepthProgram129.h"

#include "comp/QKBusyGuard.h"
#include "comp/QKCommandCodes.h"
#include "interfaces/QKForm.h"
#include "memories/QKProtocolMemoryTarget.h"
#include "programs/QKProgramSelector148.h"
#include "programs/QKProgramStateForm.h"
#include "programs/QKSamplerSupport.h"
#include "samplers/QKDepthProgramForm.h"
#include "samplers/QKFilling130.h"

namespace {
// Information reply: the 16-bit fill time at position 4.
constexpr int FillTimePos = 4;
constexpr int ProtocolMemoryCount = 2;
} // namespace

TQK129::TQK129(TQKDeviceContext& Device)
    : TQKDevCompControllingGroup(Device, ComponentDefaults(129, QStringLiteral("Depth Programming"))),
      TQKLinkSet({TCompLink::ProgramButton, TCompLink::Filling, TCompLink::ProtocolMemory1,
                  TCompLink::ProtocolMemory2, TCompLink::ProgramSelector, TCompLink::SpotSample,
                  TCompLink::TimeProgram})
{
    // Not a configuration record: a replayed file has no answer for it.
    if (!Device.Replaying() && Device.SendCommand(CommandPayload(cmdGetInfo)) == 1)
        FillTime = GetWordBE(Device.LastReply(), FillTimePos);
}

TQK130* TQK129::FillingComp() const
{
    return LinkAs<TQK130>(TCompLink::Filling);
}

TQK148* TQK129::ProgramSelector() const
{
    return LinkAs<TQK148>(TCompLink::ProgramSelector);
}

TQKDevComp* TQK129::ProtocolMemory(int Index) const
{
    return GetLink(Index == 0 ? TCompLink::ProtocolMemory1 : TCompLink::ProtocolMemory2);
}

void TQK129::ToggleProgram()
{
    // While an earlier switch is unsettled, further presses are ignored.
    if (FSwitching || !Enabled)
        return;
    {
        TQKBusyGuard Guard(Device);
        FSwitching = true;
        if (FProgramActive) {
            // Neither command is sent while the sampler fills or empties, and a start also needs
            // an empty sampler. The state changes only when SendCommand returns 1.
            if (!FFillingBusy && Device.SendCommand(CommandPayload(cmdProgramStop)) == 1)
                FProgramActive = false;
        } else if (!FFillingBusy && FSamplerEmpty &&
                   Device.SendCommand(CommandPayload(cmdProgramStart)) == 1) {
            FProgramActive = true;
        }
        UpdateProgramButtons();
    }
    PassProgramState();
    // Switching stays set until a data frame settles it.
}

void TQK129::PassProgramState()
{
    if (TQK130* F = FillingComp()) {
        // The filling component must have the new state before its buttons and dialog are redrawn.
        F->SetProgramActive(FProgramActive);
        F->RepaintButtons();
        F->UpdateFillingDialog();
    }
    // While the program runs no other member can be chosen.
    if (TQK148* S = ProgramSelector())
        S->SetSelectionAllowed(!FProgramActive);
}

void TQK129::HandleStatus(const QByteArray& Data)
{
    const quint8 S = GetByte(Data, DataStatusPos);
    DepthInMetres = (S & msDepthUnitMetres) != 0;
    FProgramActive = (S & msProgramRunning) != 0;
    TQK130* Filling = FillingComp();
    // A set device-on bit re-arms the error query, and the first frame without it uses it up: on,
    // off, off reads the errors once, at the second frame. That same frame also clears a pending
    // stop request, which lets the switching mark drop further down.
    if (S & msDeviceOn) {
        ErrorsRead = false;
    } else {
        // The program stopped on the instrument: its error bits, once.
        if (Filling && Filling->StopRequested() && !ErrorsRead)
            Filling->ClearStopRequested();
        if (!ErrorsRead)
            ReadErrors();
        ErrorsRead = true;
    }
    if (DialogWanted(*this) && DepthInMetres != ShownDepthUnit) {
        // Must be set before the refresh, which passes ShownDepthUnit to the dialog. While no
        // dialog is wanted the difference remains, so a later frame can still deliver it.
        ShownDepthUnit = DepthInMetres;
        RefreshControllingForm();
    }
    // Has to run before LastProgramActive is updated below. ToggleProgram does not touch that
    // field, so a stop made from here is still seen as a change from running to stopped when its
    // frame arrives.
    if (!FProgramActive && LastProgramActive && Device.ControllingMode())
        FetchProtocolRecords();
    // A stop requested through the filling component keeps the switching mark until that request
    // is cleared.
    if (!Filling || !Filling->StopRequested())
        FSwitching = false;
    if (FProgramActive != LastProgramActive || FSwitching != LastSwitching) {
        PassProgramState();
        UpdateProgramButtons();
        LastProgramActive = FProgramActive;
        LastSwitching = FSwitching;
    }
}

void TQK129::FetchProtocolRecords()
{
    for (int I = 0; I < ProtocolMemoryCount; ++I) {
        TQKDevComp* M = ProtocolMemory(I);
        // A memory that is not the selected component is skipped.
        if (M && M->Selected)
            if (auto* P = dynamic_cast<TQKProtocolMemoryTarget*>(M))
                P->FetchNewRecords();
    }
}

bool TQK129::QueryState(quint8& State)
{
    // Without an answer the errors of this mission are unknown: neither the
    // last mission's nor "operation ok".
    ErrorsKnown = Device.SendCommand(CommandPayload(cmdGetState)) == 1;
    // Without an answer State is 0 and the three error fields become false, which looks like a
    // mission without errors; ErrorsKnown must be checked to tell the two apart.
    State = ErrorsKnown ? GetByte(Device.LastReply(), ReplyArgPos) : 0;
    VMaxExceeded = (State & VMaxExceededBit) != 0;
    EndPressureMissing = (State & EndPressureMissingBit) != 0;
    BatteryDischarged = (State & BatteryDischargedBit) != 0;
    return ErrorsKnown;
}

void TQK129::ReadErrors()
{
    // The command is not even sent unless this component's dialog may be addressed.
    if (!DialogWanted(*this))
        return;
    quint8 State = 0;
    // The result is not needed here: the dialog is told to show the errors after a failed query
    // too, and ErrorsKnown holds the outcome.
    QueryState(State);
    if (auto* F = dynamic_cast<TQKDepthProgramForm*>(ControllingForm))
        F->ShowErrors();
}

bool TQK129::ReadState()
{
    // A failed query leaves FProgramActive as it was, although the error fields have been reset by
    // then.
    quint8 State = 0;
    if (!QueryState(State))
        return false;
    FProgramActive = (State & ProgramActiveBit) != 0;
    return true;
}

void TQK129::RefreshControllingForm()
{
    if (auto* F = dynamic_cast<TQKDepthProgramForm*>(ControllingForm))
        F->ChangeUnit(ShownDepthUnit);
}

void TQK129::UpdateProgramButtons()
{
    if (!Device.ControllingMode())
        return;
    // Spot sample and time programming act on this same program, so their dialogs follow its state
    // too. Either link may be null.
    const TQKDevComp* Dialogs[] = {this, SpotSampleComp(), TimeProgramComp()};
    for (const TQKDevComp* C : Dialogs)
        if (C && C->Selected)
            if (auto* F = dynamic_cast<TQKProgramStateForm*>(C->ControllingForm))
                F->ChangeButtons();
}
