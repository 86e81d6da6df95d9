/*
 * Carries out session steps by writing the device object's fields directly: SetSessionStart cuts
 * the start to a whole second and puts LastSampleTime on it, AddGapSamples advances the count and
 * that time together at one second per sample, and ResetDevice clears identity, counters, comments
 * and battery.
 */
#include "QKDeviceSessionSteps.h"

#include "QKDevice.h"

namespace {
constexpr double SecondsPerDay = 86400.0;
}

namespace QKSessionSteps {
void SetSessionStart(TQKDevice& Device, TDateTime Time)
{
    Device.SessionStart = Trunc(Time * SecondsPerDay) / SecondsPerDay;
    Device.CorrectedStartTime =
        Trunc((Device.SessionStart - (Device.GPSTimeOffset - Device.DeviceClockOffset)) * SecondsPerDay) /
        SecondsPerDay;
    Device.LastSampleTime = Device.SessionStart;
}

void BuildConfigRecords(TQKDevice& Device)
{
    Q_UNUSED(Device);
}

void ReadConfiguration(TQKDevice& Device)
{
    Device.IdentStr = QString::number(Device.IdentNo);
    if (Device.SendCommand(WordToBE(Device.DeviceType) + QByteArray(1, '\0')) != 1) {
        // While the configuration is being read, SendCommand checks this flag and sends nothing
        // more, so one failed query ends the whole read-out.
        Device.ConfigAborted = true;
        return;
    }
    Device.DeviceConfigRecord = QByteArray(1, '\x01') + char(Device.LastReply.size()) + Device.LastReply;
}

void AddGapSamples(TQKDevice& Device, int N)
{
    Device.SampleCount += N;
    Device.CursorSample = Device.SampleCount;
    Device.LastSampleTime += N / SecondsPerDay;
}

void ResetDevice(TQKDevice& Device)
{
    Device.LogFileName.clear();
    Device.Replaying = false;
    Device.DeviceType = 0;
    Device.IdentNo = 0;
    Device.DeviceName.clear();
    Device.SampleCount = 0;
    Device.CursorSample = 0;
    Device.ClearComments();
    Device.EnableSetComment(false);
    Device.Battery.Reset();
}
} // namespace QKSessionSteps
