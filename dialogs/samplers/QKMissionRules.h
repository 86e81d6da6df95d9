#pragma once
// The rules of the sampler mission dialogs that need no window: the v_max
// text, the error texts, the mode byte of the flushing cycle, the injection
// fluid needed, the limits of the settings and depths, and the command
// payloads of the programmes.

#include "core/QKFunctions.h"
#include "core/QKUnits.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

namespace QKMissionRules {
// v_max [m/s] from the programmed depths and the sampling time; nullopt for
// a sampling time of 0, which the dialog reports instead of dividing.
std::optional<QString> VMaxText(float StartPressure, float EndPressure, quint16 SamplingTime);

// The water sampler's error lines (empty: "operation ok").
QStringList DepthProgramErrors(bool VMaxExceeded, bool EndPressureMissing, bool BatteryDischarged);

struct TErrorText
{
    QString Text;
    bool Ok = true; // green
    int Lines = 1;  // label and panel grow 18 pixels per further line
};
// The injection sampler's errors from its mode byte; MotorVariant is the
// time programme's display after a motor move (no "manually deactivated").
TErrorText SamplerErrors(quint8 SamplerMode, bool MotorVariant = false);

// Flushing mode: 0 none, 1 single volume, 2 double volume.
int FlushModeOf(quint8 SamplerMode);
quint8 ModeWithFlushing(quint8 ModeByte, int FlushMode);
quint8 ModeWithEarlyFlushing(quint8 ModeByte, bool Early);
QString FlushingText(quint8 SamplerMode);
QString EarlyFlushingText(quint8 SamplerMode);

// "<n> ml": ratio [%] of the sampler volume, the flushing volumes and the rest.
QString FluidNeededText(float InjectionRatio, float SamplerVolume, int FlushMode, float SingleVolume,
                        float ResidualVolume);

// The settings of the injection sampler, by index.
struct TSamplerSetting
{
    const char* Label;
    const char* Unit;
    const char* Format;
    double Maximum; // < 0: the pressure sensor's full scale
    bool Hardware;  // in the hardware panel
    bool Expert;    // locked until the expert sequence
    bool SamplingParameter;
};
inline constexpr int SamplerSettingCount = 13;
const TSamplerSetting& SamplerSetting(int Index);
// The maximum of a setting's edit; none for the pressure settings without a
// pressure sensor, so that its full scale of 0 never becomes the value sent.
std::optional<double> SettingMaximum(int Index, double PressureFullScale);

// The programme pressure of the injection sampler after leaving its edit: at
// most the pressure sensor's full scale; without a sensor (MaxPressure 0)
// there is no such limit, only what the Single of the frame can carry.
double BoundedProgramPressure(double V, double MaxPressure);

// The depth edits after leaving one: each at most MaxDepth, the end never
// below the start.
void ClampDepths(double& Start, double& End, double MaxDepth);
// A depth programme can be sent: the end within MaxDepth, the start not past
// the end; never without a pressure sensor (MaxDepth 0), whose depth is unknown.
bool DepthProgramSendable(double Start, double End, double MaxDepth);

// cmdSetParameter of the ZOV time programme: start time BCD hh nn, runtime plain hh nn.
QByteArray TimeProgramPayload(quint16 Address, TDateTime StartTime, TDateTime Runtime);
// cmdSetParameter of a TOVR start time (index 0 flushing, 1 injection): BCD nn hh.
QByteArray StartTimePayload(quint16 Address, int Index, TDateTime Time);
// cmdSetParameter index 0 with a big-endian Single (depth and motion programmes).
QByteArray PressurePayload(quint16 Address, int Index, float Value);

// The "Unit Time" clock: the PC time less the device's clock offset.
QString UnitTimeText(TDateTime Now, TDateTime DeviceClockOffset);
} // namespace QKMissionRules
