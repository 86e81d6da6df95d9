#pragma once
// The links of a controlling or sampler type, kept by kind: a type names the
// kinds it has, every other kind is refused.

#include "comp/QKDevComp.h"
#include "comp/QKLinkedComponent.h"

#include <initializer_list>
#include <utility>
#include <vector>

class TQKLinkSet : public TQKLinkedComponent
{
  public:
    explicit TQKLinkSet(std::initializer_list<TCompLink> Kinds);

    bool SetLink(TCompLink Link, TQKDevComp* Target) override;
    TQKDevComp* GetLink(TCompLink Link) const override;

  protected:
    // The link as a component of class T, null when unset or of another class.
    template <class T> T* LinkAs(TCompLink Link) const { return dynamic_cast<T*>(GetLink(Link)); }

  private:
    std::vector<std::pair<TCompLink, TQKDevComp*>> FLinks;
};
