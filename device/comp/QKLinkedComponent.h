#pragma once
// The links between components that work together (a computed channel and
// its inputs, a volume channel and its flow channel, a button and its target).
// The assembly sets them through the device's site; the component types that
// have links implement this beside their base class, and the site finds it
// with a dynamic_cast of the TQKDevComp*.

#include "comp/QKComponentAssembly.h"
#include "comp/QKDevComp.h"

class TQKDevComp;

class TQKLinkedComponent
{
  public:
    virtual ~TQKLinkedComponent() = default;
    // Sets one link; false (and nothing kept) when the type has no such link
    // or the target is not of the kind the link needs. Null clears it.
    virtual bool SetLink(TCompLink Link, TQKDevComp* Target) = 0;
    // The component a link holds, null when unset or not a link of the type.
    virtual TQKDevComp* GetLink(TCompLink Link) const = 0;
    // Called once after the links are set: ranges and decimals that follow
    // the inputs. Types whose settings do not depend on them do nothing.
    virtual void InitFromInputs() {}
};

// The component's link interface, or null for a type without links.
inline TQKLinkedComponent* LinkedComponent(TQKDevComp* C)
{
    return dynamic_cast<TQKLinkedComponent*>(C);
}
