#pragma once
// Registers a dialog class for a component type: the dialog of class D for a
// component of class C, none for a component of another class.

#include "comp/QKControllingFormFactory.h"
#include "comp/QKDevComp.h"

template <class C, class D> void RegisterTypedDialog(TQKControllingFormFactory& Factory, quint16 Type)
{
    Factory.Register(Type, [](TQKDevComp& Comp) -> TQKForm* {
        auto* Typed = dynamic_cast<C*>(&Comp);
        return Typed ? new D(*Typed) : nullptr;
    });
}
