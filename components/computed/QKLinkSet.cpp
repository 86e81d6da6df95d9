/*
 * Holds pairs of link kind and target whose kinds are fixed at construction; the targets start as
 * null, and setting a null target clears a link.
 */
#include "computed/QKLinkSet.h"

TQKLinkSet::TQKLinkSet(std::initializer_list<TCompLink> Kinds)
{
    for (TCompLink K : Kinds)
        FLinks.emplace_back(K, nullptr);
}

bool TQKLinkSet::SetLink(TCompLink Link, TQKDevComp* Target)
{
    for (auto& L : FLinks)
        if (L.first == Link) {
            L.second = Target;
            return true;
        }
    return false;
}

TQKDevComp* TQKLinkSet::GetLink(TCompLink Link) const
{
    for (const auto& L : FLinks)
        if (L.first == Link)
            return L.second;
    return nullptr;
}
