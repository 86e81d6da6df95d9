/*
 * Ties each sampler component class to its mission dialog under the component's type number, with
 * one call per type on the factory passed in; a further sampler needs its own call here, with a
 * component class, dialog class and number that belong together.
 */
#include "samplers/QKSamplerDialogsRegistration.h"

#include "base/QKTypedDialogRegistration.h"
#include "programs/QKProgramComponents.h"
#include "samplers/QKDepthProgram129.h"
#include "samplers/QKSamplerSettings162.h"
#include "samplers/QKTovrPrograms.h"
#include "samplers/QKfo129Controlling.h"
#include "samplers/QKfo152Controlling.h"
#include "samplers/QKfo153Controlling.h"
#include "samplers/QKfo160Controlling.h"
#include "samplers/QKfo162Controlling.h"
#include "samplers/QKfoTovrPressureProgram.h"

void RegisterSamplerDialogs(TQKControllingFormFactory& Factory)
{
    RegisterTypedDialog<TQK129, TQKfo129Controlling>(Factory, 129);
    RegisterTypedDialog<TQK152, TQKfo152Controlling>(Factory, 152);
    RegisterTypedDialog<TQK153, TQKfo153Controlling>(Factory, 153);
    RegisterTypedDialog<TQK159, TQKfo159Controlling>(Factory, 159);
    RegisterTypedDialog<TQK160, TQKfo160Controlling>(Factory, 160);
    RegisterTypedDialog<TQK161, TQKfo161Controlling>(Factory, 161);
    RegisterTypedDialog<TQK162, TQKfo162Controlling>(Factory, 162);
}
