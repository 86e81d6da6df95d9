#pragma once
// Registers the dialog class D for components of class C under a type
// number; a component of another class gets no dialog.

#include "comp/QKControllingFormFactory.h"
#include "comp/QKDevComp.h"

template <class C, class D> void RegisterTypedDialog(TQKControllingFormFactory& Factory, quint16 Type)
{
    Factory.Register(Type, [](TQKDevComp& Comp) -> TQKForm* {
        auto* Typed = dynamic_cast<C*>(&Comp);
        return Typed ? new D(*Typed) : nullptr;
    });
}
