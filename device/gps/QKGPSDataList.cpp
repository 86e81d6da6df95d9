/*
 * Looks up a fix by index, with a shared empty fix outside the list.
 */
#include "gps/QKGPSDataList.h"

const TGPSFix& TQKGPSDataList::At(int Index) const
{
    static const TGPSFix Empty;
    if (Index < 0 || Index >= Count())
        return Empty;
    return FFixes[size_t(Index)];
}
