#include "QKControllingTypesRegistration.h"

#include "QKClock105.h"
#include "QKComponentRegistry.h"
#include "QKDataMemories.h"
#include "QKFileMemory139.h"
#include "QKPlainControllingTypes.h"
#include "QKProtocolMemories.h"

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
    {100, Make<TQK100>}, {101, Make<TQK101>}, {102, Make<TQK102>}, {103, Make<TQK103>},
    {123, Make<TQK123>}, {124, Make<TQK124>}, {105, Make<TQK105>}, {118, Make<TQK118>},
    {132, Make<TQK132>}, {133, Make<TQK133>}, {145, Make<TQK145>}, {146, Make<TQK146>},
    {139, Make<TQK139>}, {140, Make<TQK140>}, {155, Make<TQK155>}, {156, Make<TQK156>},
};

} // namespace

void RegisterControllingTypes()
{
    for (const TRegistration& R : Registrations)
        QKComponentRegistry::Register(R.Type, R.Create);
}
