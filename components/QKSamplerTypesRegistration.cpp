#include "QKSamplerTypesRegistration.h"

#include "QKComponentRegistry.h"
#include "QKDepthProgram129.h"
#include "QKFilling130.h"
#include "QKPressureProgram166.h"
#include "QKProgramComponents.h"
#include "QKProgramSelector148.h"
#include "QKSamplerSettings162.h"
#include "QKTovrMotors157.h"
#include "QKTovrPrograms.h"
#include "QKTovrValve158.h"

namespace {

template <class T> TQKDevComp* Make(TQKDeviceContext& Device)
{
    return new T(Device);
}

struct TRegistration
{
    quint16 Type;
    TQKDevComp* (*Create)(TQKDeviceContext&);
};

const TRegistration Registrations[] = {
    {119, Make<TQK119>}, {120, Make<TQK120>}, {121, Make<TQK121>}, {122, Make<TQK122>}, {125, Make<TQK125>},
    {126, Make<TQK126>}, {127, Make<TQK127>}, {129, Make<TQK129>}, {130, Make<TQK130>}, {148, Make<TQK148>},
    {149, Make<TQK149>}, {150, Make<TQK150>}, {152, Make<TQK152>}, {153, Make<TQK153>}, {157, Make<TQK157>},
    {158, Make<TQK158>}, {159, Make<TQK159>}, {160, Make<TQK160>}, {161, Make<TQK161>}, {162, Make<TQK162>},
    {163, Make<TQK163>}, {165, Make<TQK165>}, {166, Make<TQK166>}, {167, Make<TQK167>}, {169, Make<TQK169>},
    {184, Make<TQK184>},
};

} // namespace

void RegisterSamplerTypes()
{
    for (const TRegistration& R : Registrations)
        QKComponentRegistry::Register(R.Type, R.Create);
}
