/*
 * Keeps one table from type number to creator function, which Register fills and Create looks up
 * to build a component.
 */
#include "comp/QKComponentRegistry.h"

#include <QHash>

namespace {

// The table is built on first use, so registrations made during static initialization find it
// ready.
QHash<quint16, TQKComponentCreator>& Table()
{
    static QHash<quint16, TQKComponentCreator> T;
    return T;
}

} // namespace

namespace QKComponentRegistry {

void Register(quint16 Type, TQKComponentCreator Creator)
{
    Table().insert(Type, std::move(Creator));
}

void Register(std::initializer_list<TQKComponentClass> Classes)
{
    for (const TQKComponentClass& C : Classes)
        Register(C.Type, C.Create);
}

bool IsRegistered(quint16 Type)
{
    return Table().contains(Type);
}

TQKDevComp* Create(quint16 Type, TQKDeviceContext& Device)
{
    const auto It = Table().constFind(Type);
    return It == Table().constEnd() ? nullptr : (*It)(Device);
}

void Clear()
{
    Table().clear();
}

} // namespace QKComponentRegistry
