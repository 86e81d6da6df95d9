#include "base/QKBaseDialogsRegistration.h"

#include "base/QKfoDisplayOnly.h"
#include "comp/QKControllingFormFactory.h"

void RegisterDisplayOnlyDialogs(TQKControllingFormFactory& Factory)
{
    for (const TQKDisplayOnlyType& Type : DisplayOnlyTypes())
        Factory.Register(Type.Type,
                         [&Type](TQKDevComp& C) -> TQKForm* { return new TQKfoDisplayOnly(C, Type); });
}
