/*
 * Ties five type numbers to the component class and the dialog class that belong to each, in the
 * factory the caller passes in.
 */
#include "manual/QKManualDialogsRegistration.h"

#include "base/QKTypedDialogRegistration.h"
#include "channels/QKStateChannels.h"
#include "controlling/QKClock105.h"
#include "controlling/QKPlainControllingTypes.h"
#include "manual/QKfo100Controlling.h"
#include "manual/QKfo104Controlling.h"
#include "manual/QKfo105Controlling.h"
#include "manual/QKfo157Controlling.h"
#include "manual/QKfo158Controlling.h"
#include "samplers/QKTovrMotors157.h"
#include "samplers/QKTovrValve158.h"

void RegisterManualDialogs(TQKControllingFormFactory& Factory)
{
    // Number and classes must match as a set: TQKfo104Controlling, for one, can be built only on a
    // TQK104.
    RegisterTypedDialog<TQK100, TQKfo100Controlling>(Factory, 100);
    RegisterTypedDialog<TQK104, TQKfo104Controlling>(Factory, 104);
    RegisterTypedDialog<TQK105, TQKfo105Controlling>(Factory, 105);
    RegisterTypedDialog<TQK157, TQKfo157Controlling>(Factory, 157);
    RegisterTypedDialog<TQK158, TQKfo158Controlling>(Factory, 158);
}
