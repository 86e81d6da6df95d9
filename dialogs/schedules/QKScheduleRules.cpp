/*
 * Gives the rules of the programming dialogs their way to the instrument through Comp: action
 * device, host interface and parameter commands. The devices are looked up anew on each call, and
 * a missing one yields 0 or empty texts. Messages are dropped while no function is set for them.
 */
#include "schedules/QKScheduleRules.h"

#include "comp/QKCommandCodes.h"
#include "comp/QKComponentDevice.h"
#include "interfaces/QKScheduleHostIntf.h"
#include "schedules/QKScheduleText.h"

const QString ProgrammingSucceededText = QStringLiteral("Programming succeeded");

TQKScheduleRules::TQKScheduleRules(TQKDevComp& C) : Comp(C) {}

int TQKScheduleRules::TripPosition() const
{
    const TQKComponentDevice* X = ComponentDevice(Comp.Device);
    return X ? X->TripPosition() : 0;
}

int TQKScheduleRules::TripPositionCount() const
{
    const TQKComponentDevice* X = ComponentDevice(Comp.Device);
    return X ? X->TripPositionCount() : 0;
}

TQKScheduleHostIntf* TQKScheduleRules::Host() const
{
    // Null when the device does not implement the interface, so callers must test it.
    return dynamic_cast<TQKScheduleHostIntf*>(&Comp.Device);
}

QString TQKScheduleRules::ExportHeader(const QString& Title) const
{
    const TQKScheduleHostIntf* H = Host();
    return ScheduleExportHeader(H ? H->DeviceLongName() : QString(), H ? H->DeviceName() : QString(),
                                Comp.Device.IdentNo(), Title);
}

bool TQKScheduleRules::ReadParameter(quint8 Index)
{
    // The index travels as one raw byte, not as digits.
    return Comp.Device.SendCommand(Comp.CommandPayload(cmdGetParameter, QByteArray(1, char(Index)))) == 1;
}

bool TQKScheduleRules::WriteParameter(quint8 Index, const QByteArray& Value)
{
    // The index byte precedes the value: a 7-byte date-time makes 8 bytes.
    return Comp.Device.SendCommand(Comp.CommandPayload(cmdSetParameter, char(Index) + Value)) == 1;
}

void TQKScheduleRules::Error(const QString& Text) const
{
    if (ShowError)
        ShowError(Text);
}

void TQKScheduleRules::Information(const QString& Text) const
{
    if (ShowInformation)
        ShowInformation(Text);
}

void TQKScheduleRules::RefuseUnread(const QString& What) const
{
    // Only reports; the caller itself must stop the sending. What begins the sentence.
    Error(What + QStringLiteral(" could not be read from the instrument, so the schedule is not sent. "
                                "Open the dialog again to read it anew."));
}
