#include "protocols/QKProtocolDialogsRegistration.h"

#include "comp/QKControllingFormFactory.h"
#include "memories/QKProtocolMemories.h"
#include "protocols/QKfo140Controlling.h"
#include "protocols/QKfo155Controlling.h"
#include "protocols/QKfo156Controlling.h"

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

void RegisterProtocolDialogs(TQKControllingFormFactory& Factory)
{
    Add<TQK140, TQKfo140Controlling>(Factory, 140);
    Add<TQK155, TQKfo155Controlling>(Factory, 155);
    Add<TQK156, TQKfo156Controlling>(Factory, 156);
}
