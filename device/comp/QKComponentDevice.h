#pragma once
// What the component types need of the device object beyond the channel
// bases' context: the current draw, the trip counter, the pressure output,
// the pressure graph and the info panel. The object that implements the
// device context implements this too; the types find it with a dynamic_cast
// and work without it (no current, no output, no graph).

#include "comp/QKDeviceContext.h"

class TQKPressureOutIntf;
class TQKPressureGraphIntf;

class TQKComponentDevice
{
  public:
    virtual ~TQKComponentDevice() = default;
    // The summed current draw of the instrument (base current and components).
    virtual double TotalCurrent() const = 0;
    // The net or bottle position last reported by the counter 104, and the
    // number of positions its information reply gave.
    virtual int TripPosition() const = 0;
    virtual void SetTripPosition(int Position) = 0;
    virtual int TripPositionCount() const = 0;
    virtual void SetTripPositionCount(int Count) = 0;
    // Null while no output link or pressure graph exists.
    virtual TQKPressureOutIntf* PressureOut() const = 0;
    virtual TQKPressureGraphIntf* PressureGraph() const = 0;
    virtual void UpdateInfoPanel() = 0;
    // The status flags of the last data frame (device type 15: its own bits).
    virtual quint8 StatusFlags() const = 0;
    // A Yes/No question to the operator; true for Yes.
    virtual bool Confirm(const QString& Question) = 0;
};

inline TQKComponentDevice* ComponentDevice(TQKDeviceContext& Device)
{
    return dynamic_cast<TQKComponentDevice*>(&Device);
}
