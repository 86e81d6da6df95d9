#pragma once
// The factory table: type number -> constructor of the component's class.
// The component types register themselves (RegisterAllComponentTypes in the
// component layer); the device creates through it, so a type without a
// registered class is skipped like an unknown one.

#include <QtGlobal>
#include <functional>

class TQKDevComp;
class TQKDeviceContext;

using TQKComponentCreator = std::function<TQKDevComp*(TQKDeviceContext& Device)>;

namespace QKComponentRegistry {

void Register(quint16 Type, TQKComponentCreator Creator);
bool IsRegistered(quint16 Type);
// A new component of the type, or nullptr for a type without a class.
TQKDevComp* Create(quint16 Type, TQKDeviceContext& Device);
// Forgets every registration (tests).
void Clear();

} // namespace QKComponentRegistry
