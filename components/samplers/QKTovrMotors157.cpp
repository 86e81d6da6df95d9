/*
 * Follows the positions of the two motors in the data frames and sends the manual motor commands.
 * The information reply tells at which byte of a frame each position word lies, so
 * QueryInformation comes before HandleStatus can find them. All manual commands go through
 * MotorStep, which raises the motor's status flag and then sends. The dialog is fed from both
 * directions, with positions from the frames and with changed status flags.
 */
#include "samplers/QKTovrMotors157.h"

#include "comp/QKCommandCodes.h"
#include "comp/QKDevCompMonitoring.h"
#include "controlling/QKComponentForm.h"
#include "interfaces/QKForm.h"
#include "programs/QKSamplerSupport.h"
#include "samplers/QKSamplerForm.h"

namespace {
// Information reply: position bytes of the tripping (4) and pumping (5) words.
constexpr int TripPosPos = InfoFirstPos;
constexpr int PumpPosPos = InfoSecondPos;
} // namespace

TQK157::TQK157(TQKDeviceContext& Device)
    : TQKDevCompControlling(Device, ComponentDefaults(157, QStringLiteral("Motors")))
{
    DisableWhenReplayingTovr(*this);
    Device.AddRecordSize(CompTypeLayout(157)->DataBytes); // two 16-bit motor positions
    QueryInformation();
}

bool TQK157::QueryInformation()
{
    // On failure both byte positions keep their earlier values, since they are written only from
    // an accepted reply.
    if (!SendAndRecord(CommandPayload(cmdGetInfo), rcInfo))
        return false;
    TripRawPos = TQKDevCompMonitoring::DataPosFromInfo(Device.LastReply(), TripPosPos);
    PumpRawPos = TQKDevCompMonitoring::DataPosFromInfo(Device.LastReply(), PumpPosPos);
    return true;
}

bool TQK157::QueryConfiguration()
{
    return QueryInformation();
}

void TQK157::HandleStatus(const QByteArray& Data)
{
    // The tripping position is signed and the pumping position is not: the bytes FF FE read as -2
    // here, but as 65534 in the line below.
    TripMotorPosition = GetSmallIntBE(Data, TripRawPos);
    PumpMotorPosition = GetWordBE(Data, PumpRawPos);
    if (DialogWanted(*this))
        RefreshControllingForm();
}

void TQK157::RefreshControllingForm()
{
    auto* F = dynamic_cast<TQKComponentForm*>(ControllingForm);
    if (!F)
        return;
    const int C = Device.CursorSample();
    // Samples count from 1. With no samples recorded every cursor position is outside, and both
    // labels are emptied.
    const bool Outside = C < 1 || C > Device.SampleCount();
    // The newest positions, not those of the cursor sample.
    F->SetLabel(QStringLiteral("laRaw1"),
                Outside ? QString()
                        : QStringLiteral("Tripping Motor Position ") + QString::number(TripMotorPosition));
    F->SetLabel(QStringLiteral("laRaw2"),
                Outside ? QString()
                        : QStringLiteral("Pumping Motor Position ") + QString::number(PumpMotorPosition));
}

void TQK157::StatusFlagsChanged(quint8 OldFlags)
{
    if (TQKSamplerForm* F = ShownDialog<TQKSamplerForm>(*this))
        F->StatusChanged(StatusFlagsOf(Device));
}

void TQK157::SendMotorCommand(quint8 Code)
{
    if (Enabled)
        Device.SendCommand(CommandPayload(Code));
}

void TQK157::MotorStep(quint8 Flag, quint8 Code)
{
    // Without the instrument no motor moves, so no flag may claim one.
    if (!Enabled || !Device.DeviceConnected())
        return;
    // The flag is raised before the command goes out, so it shows at once. The OR keeps all other
    // status flags, and a failed send does not take the flag back here.
    SetStatusFlagsOf(Device, StatusFlagsOf(Device) | Flag);
    SendMotorCommand(Code);
}

void TQK157::PumpHalfStep()
{
    MotorStep(sfPumpMotor, cmdPumpHalfStep);
}

void TQK157::TripHalfStep()
{
    MotorStep(sfTripMotor, cmdTripHalfStep);
}

void TQK157::TripStepUp()
{
    MotorStep(sfTripMotor, cmdTripStepUp);
}

void TQK157::TripStepDown()
{
    MotorStep(sfTripMotor, cmdTripStepDown);
}

// A counter reset takes the same path as a step, so it too raises its motor's flag.
void TQK157::ResetTripCounter()
{
    MotorStep(sfTripMotor, cmdTripCounterReset);
}

void TQK157::ResetPumpCounter()
{
    MotorStep(sfPumpMotor, cmdPumpCounterReset);
}
