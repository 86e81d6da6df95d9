/*
 * Maps component types to the functions that build their dialogs, and offers one shared instance.
 */
#include "comp/QKControllingFormFactory.h"

void TQKControllingFormFactory::Register(quint16 CompType, TCreator Creator)
{
    FCreators[CompType] = std::move(Creator);
}

void TQKControllingFormFactory::Unregister(quint16 CompType)
{
    FCreators.erase(CompType);
}

bool TQKControllingFormFactory::HasForm(quint16 CompType) const
{
    const auto It = FCreators.find(CompType);
    // An empty creator counts as no form, in step with Create, because calling an empty
    // std::function would throw.
    return It != FCreators.end() && It->second;
}

TQKForm* TQKControllingFormFactory::Create(quint16 CompType, TQKDevComp& Component) const
{
    const auto It = FCreators.find(CompType);
    if (It == FCreators.end() || !It->second)
        return nullptr;
    return It->second(Component);
}

TQKControllingFormFactory& TQKControllingFormFactory::Instance()
{
    static TQKControllingFormFactory Factory;
    return Factory;
}
