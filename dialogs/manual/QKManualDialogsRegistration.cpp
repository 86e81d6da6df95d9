#include "manual/QKManualDialogsRegistration.h"

#include "channels/QKStateChannels.h"
#include "comp/QKControllingFormFactory.h"
#include "controlling/QKClock105.h"
#include "manual/QKfo104Controlling.h"
#include "manual/QKfo105Controlling.h"
#include "manual/QKfo157Controlling.h"
#include "manual/QKfo158Controlling.h"
#include "samplers/QKTovrMotors157.h"
#include "samplers/QKTovrValve158.h"

namespace {
// The dialog of class D for a component of class C; none for another class.
template <class C, class D> void Add(TQKControllingFormFactory& Factory, quint16 Type)
{
    Factory.Register(Type, [](TQKDevComp& Comp) -> TQKForm* {
        auto* Typed = dynamic_cast<C*>(&Comp);
        return Typed ? new D(*Typed) : nullptr;
    });
}
} // namespace

void RegisterManualDialogs(TQKControllingFormFactory& Factory)
{
    Add<TQK104, TQKfo104Controlling>(Factory, 104);
    Add<TQK105, TQKfo105Controlling>(Factory, 105);
    Add<TQK157, TQKfo157Controlling>(Factory, 157);
    Add<TQK158, TQKfo158Controlling>(Factory, 158);
}
