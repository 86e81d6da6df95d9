#pragma once
// The factory table: type number -> constructor of the component's class.
// The component types register themselves (RegisterAllComponentTypes in the
// component layer); the device creates through it, so a type without a
// registered class is skipped like an unknown one.

#include <QtGlobal>
#include <functional>
#include <initializer_list>
#include <type_traits>

class QByteArray;
class TQKDevComp;
class TQKDeviceContext;

using TQKComponentCreator = std::function<TQKDevComp*(TQKDeviceContext& Device)>;

// One row of a component layer's registration table.
struct TQKComponentClass
{
    quint16 Type;
    TQKDevComp* (*Create)(TQKDeviceContext& Device);
};

template <class T> TQKDevComp* NewComponent(TQKDeviceContext& Device)
{
    T* C = new T(Device);
    // The member names the base only where no class on the way overrides it.
    C->HandlesStatus = !std::is_same_v<decltype(&T::HandleStatus), void (TQKDevComp::*)(const QByteArray&)>;
    return C;
}

namespace QKComponentRegistry {

void Register(quint16 Type, TQKComponentCreator Creator);
void Register(std::initializer_list<TQKComponentClass> Classes);
bool IsRegistered(quint16 Type);
// A new component of the type, or nullptr for a type without a class.
TQKDevComp* Create(quint16 Type, TQKDeviceContext& Device);
// Forgets every registration (tests).
void Clear();

} // namespace QKComponentRegistry
