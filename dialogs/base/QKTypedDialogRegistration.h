#pragma once
// Registers the dialog class D for the components of class C with the
// controlling-form factory; a component of another class gets none.

#include "comp/QKControllingFormFactory.h"
#include "comp/QKDevComp.h"

template <class C, class D> void RegisterTypedDialog(TQKControllingFormFactory& Factory, quint16 Type)
{
    Factory.Register(Type, [](TQKDevComp& Comp) -> TQKForm* {
        auto* Typed = dynamic_cast<C*>(&Comp);
        return Typed ? new D(*Typed) : nullptr;
    });
}
