#pragma once
// The data bytes of a simulated data frame: what each listed component puts
// at its positions for a sample number, given the simulated counters and
// settings of the moment.

#include "core/QKFunctions.h"
#include "sim/QKSimConfig.h"

#include <QByteArray>
#include <map>
#include <vector>

// address, code, status, battery: the bytes before a frame's data bytes
constexpr int SimFrameHeaderBytes = 5;

// The simulated state a frame's data bytes read (besides the sample number).
// The maps are borrowed: they must outlive the inputs.
struct TQKSimFrameInputs
{
    quint8 TripCounter = 0;
    qint32 FillLevel = 0;
    qint16 TripPos = 0;
    qint16 PumpPos = 0;
    const std::map<quint16, quint16>* VolumeTotals = nullptr; // 108, 134, 136
    const std::map<quint16, quint8>* RangeSettings = nullptr; // 115, 116, 117, 142, 143
};

// The battery byte of sample N (tenths of a volt).
quint8 SimBatteryByte(quint16 DeviceType, qint64 N);

// The payload of a data frame with status S for sample N: address, code,
// status, battery, then the data bytes. LastRanges holds one range byte per
// listed component (a multi-range reading may leave it as it was); with
// KeptRanges the ranges of this frame are stored there.
QByteArray SimFramePayload(const TQKSimConfig& Config, quint8 S, qint64 N, const TQKSimFrameInputs& In,
                           const std::vector<quint8>& LastRanges, std::vector<quint8>* KeptRanges);

// The data bytes of status-0 frames as the state was when the snapshot was
// taken: what a generated memory holds, however the simulator moves on.
class TQKSimRecordSnapshot
{
  public:
    TQKSimRecordSnapshot(const TQKSimConfig& Config, const TQKSimFrameInputs& In,
                         const std::vector<quint8>& LastRanges);

    QByteArray operator()(qint64 SampleNo) const;

  private:
    TQKSimConfig Config;
    TQKSimFrameInputs Scalars; // its map pointers are not used
    std::map<quint16, quint16> VolumeTotals;
    std::map<quint16, quint8> RangeSettings;
    std::vector<quint8> LastRanges;
};
