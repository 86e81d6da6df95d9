/*
 * Adds the controlling, clock and memory types to the shared factory table as one block of number
 * and constructor pairs, which RegisterAllComponentTypes calls for along with the other groups.
 */
#include "QKControllingTypesRegistration.h"

#include "comp/QKComponentRegistry.h"
#include "controlling/QKClock105.h"
#include "controlling/QKPlainControllingTypes.h"
#include "memories/QKDataMemories.h"
#include "memories/QKFileMemory139.h"
#include "memories/QKProtocolMemories.h"

void RegisterControllingTypes()
{
    // A new class of this group needs its header above and a pair here; without the pair the
    // factory has no entry for its number.
    QKComponentRegistry::Register({
        {100, NewComponent<TQK100>},
        {101, NewComponent<TQK101>},
        {102, NewComponent<TQK102>},
        {103, NewComponent<TQK103>},
        {123, NewComponent<TQK123>},
        {124, NewComponent<TQK124>},
        {105, NewComponent<TQK105>},
        {118, NewComponent<TQK118>},
        {132, NewComponent<TQK132>},
        {133, NewComponent<TQK133>},
        {145, NewComponent<TQK145>},
        {146, NewComponent<TQK146>},
        {139, NewComponent<TQK139>},
        {140, NewComponent<TQK140>},
        {155, NewComponent<TQK155>},
        {156, NewComponent<TQK156>},
    });
}
