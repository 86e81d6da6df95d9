#include "manual/QKfo100Controlling.h"

#include "controlling/QKPlainControllingTypes.h"

#include <QVBoxLayout>

// It sends nothing, so it leaves the device's Busy alone.
TQKfo100Controlling::TQKfo100Controlling(TQK100& AComp) : TQKfoControlling(AComp, false), QK100(&AComp)
{
    SetHelpText(QStringLiteral("TOPSIDE RELAY"));
    LeftLayout()->addStretch(1);
}
