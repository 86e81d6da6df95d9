/*
 * Drives the ball valve and the flushing cycle through the device and mirrors their state in a
 * scrolling row. The public actions pass through one guarded start routine that sets a status
 * flag, shows the text and sends the command. The way back is the status flags: when a flag drops,
 * the bar stops and an open dialog is told. Separately, new status data refreshes the dialog's
 * motor positions, taken from the linked motors component.
 */
#include "samplers/QKTovrValve158.h"

#include "comp/QKCommandCodes.h"
#include "controlling/QKComponentForm.h"
#include "interfaces/QKForm.h"
#include "programs/QKSamplerSupport.h"
#include "samplers/QKSamplerForm.h"
#include "samplers/QKSamplerSettings162.h"
#include "samplers/QKTovrMotors157.h"

TQK158::TQK158(TQKDeviceContext& Device)
    : TQKDevCompContrScroll(Device, ComponentDefaults(158, QStringLiteral("Manual Flushing Cycle"))),
      TQKLinkSet({TCompLink::Motors, TCompLink::SamplerSettings})
{
    DisableWhenReplayingTovr(*this);
}

TQK157* TQK158::MotorsComp() const
{
    return LinkAs<TQK157>(TCompLink::Motors);
}

TQK162* TQK158::SamplerSettingsComp() const
{
    return LinkAs<TQK162>(TCompLink::SamplerSettings);
}

void TQK158::SendValveCommand(quint8 Code)
{
    if (Enabled)
        Device.SendCommand(CommandPayload(Code));
}

bool TQK158::CanDrive() const
{
    // The valve is the tripping motor's: without the instrument or the
    // motors component nothing moves.
    return Enabled && Device.DeviceConnected() && MotorsComp();
}

void TQK158::StartValveAction(quint8 Flag, const QString& Text, quint8 Code)
{
    if (!CanDrive())
        return;
    // The flag is merged in before the command goes out, and the other bits stay as they are.
    // StatusFlagsChanged can stop the bar only for a bit that was set before.
    SetStatusFlagsOf(Device, StatusFlagsOf(Device) | Flag);
    SetScrollText(Text);
    SetScrolling(true);
    SendValveCommand(Code);
}

void TQK158::OpenBallValve()
{
    StartValveAction(sfTripMotor, QStringLiteral("Ball Valve Opening"), cmdOpenBallValve);
}

void TQK158::CloseBallValve()
{
    StartValveAction(sfTripMotor, QStringLiteral("Ball Valve Closeing"), cmdCloseBallValve);
}

void TQK158::StartFlushing()
{
    StartValveAction(sfFlushing, QStringLiteral("Manual Flushing Working"), cmdStartFlushing);
}

void TQK158::StopValveAction()
{
    if (!CanDrive())
        return;
    // The running bar stays until the flags say the action ended.
    SetStatusFlagsOf(Device, StatusFlagsOf(Device) & quint8(~sfTripMotor));
    SendValveCommand(cmdStopValveAction);
}

void TQK158::StatusFlagsChanged(quint8 OldFlags)
{
    const quint8 Now = StatusFlagsOf(Device);
    // Bits that were set and no longer are: old 0110 and new 0011 give 0100, so a newly set bit
    // does not count as an end.
    const quint8 Ended = quint8(OldFlags & ~Now);
    if (Ended & (sfFlushing | sfTripMotor))
        SetScrolling(false);
    if (TQKSamplerForm* F = ShownDialog<TQKSamplerForm>(*this))
        F->StatusChanged(Now);
}

void TQK158::HandleStatus(const QByteArray&)
{
    if (DialogWanted(*this))
        RefreshControllingForm();
}

void TQK158::RefreshControllingForm()
{
    const int C = Device.CursorSample();
    // Samples count from 1; a cursor outside 1 to SampleCount blanks the raw labels instead of
    // leaving old values.
    if (C < 1 || C > Device.SampleCount()) {
        if (auto* F = dynamic_cast<TQKComponentForm*>(ControllingForm))
            for (const char* Name : {"laRaw1", "laRaw2", "laRaw3"})
                F->SetLabel(QString::fromLatin1(Name), QString());
        return;
    }
    const TQK157* M = MotorsComp();
    auto* F = dynamic_cast<TQKSamplerForm*>(ControllingForm);
    // The cast makes the pump position signed, so 65535 is passed as -1.
    if (M && F)
        F->MotorPosChanged(M->TripMotorPosition, qint16(M->PumpMotorPosition));
}
