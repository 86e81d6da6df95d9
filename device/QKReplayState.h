#pragma once
// What the device keeps while an opened file's frames go in.

#include <QString>
#include <vector>

class TQKDevComp;
class TQKDevCompMonitoring;

struct TQKReplayState
{
    bool Replaying = false;
    // The battery shows only the last frame's state: one display for the
    // whole file, not one per frame.
    bool BatteryShown = false;
    QString BatteryDebug; // the last replayed frame's debug line
    // The channels store raw words only; see TQKReplayCalibration.
    bool CalibrationDeferred = false;
    // The channels a replayed frame goes to: those whose records the calibration does not make.
    std::vector<TQKDevCompMonitoring*> Decoders;
    // The components whose status handling a replayed frame goes to.
    std::vector<TQKDevComp*> StatusHandlers;
};
