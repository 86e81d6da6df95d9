/*
 * Registers the three sampler protocol dialogs with the factory, pairing each component class with
 * its dialog class.
 */
#include "protocols/QKProtocolDialogsRegistration.h"

#include "base/QKTypedDialogRegistration.h"
#include "memories/QKProtocolMemories.h"
#include "protocols/QKfo140Controlling.h"
#include "protocols/QKfo155Controlling.h"
#include "protocols/QKfo156Controlling.h"

void RegisterProtocolDialogs(TQKControllingFormFactory& Factory)
{
    // Number, component and dialog must belong together on each line.
    RegisterTypedDialog<TQK140, TQKfo140Controlling>(Factory, 140);
    RegisterTypedDialog<TQK155, TQKfo155Controlling>(Factory, 155);
    RegisterTypedDialog<TQK156, TQKfo156Controlling>(Factory, 156);
}
