#pragma once
// The link fields a component type takes from the assembly: a mix-in of the
// component types whose objects work together (computed channels and their
// inputs, buttons and their targets, programs and their partners).

#include "QKComponentAssembly.h"

class TQKLinkedComponent
{
  public:
    virtual ~TQKLinkedComponent() = default;
    virtual void SetLink(TCompLink Link, TQKDevComp* Target) = 0;
    virtual TQKDevComp* GetLink(TCompLink Link) const = 0;
    // A computed channel initialises itself from its inputs once linked.
    virtual void InitFromInputs() {}
};
