#include "calibration/QKCalibrationDialogsRegistration.h"

#include "calibration/QKfoCalibration.h"
#include "channels/QKLinkedChannel.h"
#include "comp/QKControllingFormFactory.h"

namespace {

constexpr quint16 InclinometerType = 151;
constexpr quint16 RollType = 32792;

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

// The roll row opens the inclinometer's dialog: it works on the pitch
// channel, which holds the roll's coefficients and answers the zeroing, and
// belongs to the roll row that opened it.
TQKForm* NewRollDialog(TQKDevComp& C)
{
    auto* Roll = dynamic_cast<TQKLinkedChannel*>(&C);
    TQKDevCompMonitoring* Pitch = Roll ? Roll->LinkedChannel(TCompLink::Source) : nullptr;
    const TQKCalibrationRow* Row = FindCalibrationType(InclinometerType);
    if (!Pitch || Pitch->CompType != InclinometerType || !Row)
        return nullptr;
    auto* Form = new TQKfoCalibration(*Pitch, *Pitch, *Row);
    Form->OwnerComp = Roll;
    return Form;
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
    Factory.Register(RollType, NewRollDialog);
}
