#include "calibration/QKCalibrationDialogsRegistration.h"

#include "calibration/QKfoCalibration.h"
#include "channels/QKLinkedChannel.h"
#include "comp/QKControllingFormFactory.h"

namespace {

// Whose coefficients the dialog edits: the channel, or the sensor the
// computed channel is made from (null without it).
TQKDevCompMonitoring* CoefficientOwner(TQKDevCompMonitoring& Channel, const TQKCalibrationRow& Row)
{
    if (Row.CoefficientOwner == 0)
        return &Channel;
    auto* Linked = dynamic_cast<TQKLinkedChannel*>(&Channel);
    TQKDevCompMonitoring* Source = Linked ? Linked->LinkedChannel(TCompLink::Source) : nullptr;
    return Source && Source->CompType == Row.CoefficientOwner ? Source : nullptr;
}

} // namespace

void RegisterCalibrationDialogs(TQKControllingFormFactory& Factory)
{
    for (const TQKCalibrationRow& Row : CalibrationTypes())
        Factory.Register(Row.Type, [&Row](TQKDevComp& C) -> TQKForm* {
            // A component of another class gets no dialog rather than a wrong one.
            auto* Channel = dynamic_cast<TQKDevCompMonitoring*>(&C);
            TQKDevCompMonitoring* Owner = Channel ? CoefficientOwner(*Channel, Row) : nullptr;
            return Owner ? new TQKfoCalibration(*Channel, *Owner, Row) : nullptr;
        });
}
