/*
 * Adds the program, water sampler and injection sampler types to the shared factory table; it only
 * stores constructors and needs no device.
 */
#include "QKSamplerTypesRegistration.h"

#include "comp/QKComponentRegistry.h"
#include "programs/QKPressureProgram166.h"
#include "programs/QKProgramComponents.h"
#include "programs/QKProgramSelector148.h"
#include "samplers/QKDepthProgram129.h"
#include "samplers/QKFilling130.h"
#include "samplers/QKSamplerSettings162.h"
#include "samplers/QKTovrMotors157.h"
#include "samplers/QKTovrPrograms.h"
#include "samplers/QKTovrValve158.h"

void RegisterSamplerTypes()
{
    // The depth programming 129 works with a protocol memory, 140 or 155, whose entries are made
    // by RegisterControllingTypes, so this group alone does not cover all its partners. The
    // numbers have gaps, such as 123, 124 and 128, because those types are registered in other
    // groups.
    QKComponentRegistry::Register({
        {119, NewComponent<TQK119>}, {120, NewComponent<TQK120>}, {121, NewComponent<TQK121>},
        {122, NewComponent<TQK122>}, {125, NewComponent<TQK125>}, {126, NewComponent<TQK126>},
        {127, NewComponent<TQK127>}, {129, NewComponent<TQK129>}, {130, NewComponent<TQK130>},
        {148, NewComponent<TQK148>}, {149, NewComponent<TQK149>}, {150, NewComponent<TQK150>},
        {152, NewComponent<TQK152>}, {153, NewComponent<TQK153>}, {157, NewComponent<TQK157>},
        {158, NewComponent<TQK158>}, {159, NewComponent<TQK159>}, {160, NewComponent<TQK160>},
        {161, NewComponent<TQK161>}, {162, NewComponent<TQK162>}, {163, NewComponent<TQK163>},
        {165, NewComponent<TQK165>}, {166, NewComponent<TQK166>}, {167, NewComponent<TQK167>},
        {169, NewComponent<TQK169>}, {184, NewComponent<TQK184>},
    });
}
