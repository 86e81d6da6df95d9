#include "QKOpticalTypesRegistration.h"

#include "QKAttitudeChannels.h"
#include "QKChlorophyll168.h"
#include "QKComponentRegistry.h"
#include "QKConductivity171.h"
#include "QKElectrodeChannels.h"
#include "QKMultiRangeFluorometer.h"
#include "QKOxygenConcentrationChannels.h"
#include "QKOxygenSensors.h"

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
    {112, Make<TQK112>},     {113, Make<TQK113>},     {114, Make<TQK114>},     {141, Make<TQK141>},
    {115, Make<TQK115>},     {116, Make<TQK116>},     {117, Make<TQK117>},     {142, Make<TQK142>},
    {143, Make<TQK143>},     {168, Make<TQK168>},     {144, Make<TQK144>},     {154, Make<TQK154>},
    {164, Make<TQK164>},     {147, Make<TQK147>},     {151, Make<TQK151>},     {171, Make<TQK171>},
    {32773, Make<TQK32773>}, {32774, Make<TQK32774>}, {32775, Make<TQK32775>}, {32776, Make<TQK32776>},
    {32777, Make<TQK32777>}, {32778, Make<TQK32778>}, {32789, Make<TQK32789>}, {32790, Make<TQK32790>},
    {32793, Make<TQK32793>}, {32794, Make<TQK32794>}, {32796, Make<TQK32796>}, {32797, Make<TQK32797>},
    {32792, Make<TQK32792>}, {32799, Make<TQK32799>},
};

} // namespace

void RegisterOxygenAndOpticalTypes()
{
    for (const TRegistration& R : Registrations)
        QKComponentRegistry::Register(R.Type, R.Create);
}
