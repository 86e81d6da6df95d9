/*
 * Holds one row of flags per data memory type; the pointer handed out refers to static storage and
 * stays valid.
 */
#include "readout/QKMemoryVariant.h"

namespace {
constexpr TQKMemoryVariant Variants[] = {
    {118, true, false, false, false}, {132, true, true, false, false}, {133, false, true, false, false},
    {145, true, false, true, false},  {146, true, true, true, true},
};
} // namespace

const TQKMemoryVariant* FindMemoryVariant(quint16 Type)
{
    for (const TQKMemoryVariant& V : Variants)
        if (V.Type == Type)
            return &V;
    return nullptr;
}
