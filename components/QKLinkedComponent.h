#pragma once
// A component with links to other components, set by the assembly.
#include "QKComponentAssembly.h"
class TQKDevComp;
class TQKLinkedComponent
{
public:
    virtual ~TQKLinkedComponent() = default;
    virtual void SetLink(TCompLink Link, TQKDevComp* Target) = 0;
    virtual TQKDevComp* GetLink(TCompLink Link) const = 0;
    // Called once by the assembly after the links are set.
    virtual void InitFromInputs() {}
};
