/*
 * Ties each memory component class to the dialog that operates it, under the component's number; a
 * further memory dialog needs its own line here, with number, component and dialog matching.
 */
#include "memories/QKMemoryDialogsRegistration.h"

#include "base/QKTypedDialogRegistration.h"
#include "memories/QKFileMemory139.h"
#include "memories/QKfo139Controlling.h"
#include "memories/QKfoMemoryDialogs.h"

void RegisterMemoryDialogs(TQKControllingFormFactory& Factory)
{
    RegisterTypedDialog<TQK118, TQKfo118Controlling>(Factory, 118);
    RegisterTypedDialog<TQK132, TQKfo132Controlling>(Factory, 132);
    RegisterTypedDialog<TQK133, TQKfo133Controlling>(Factory, 133);
    RegisterTypedDialog<TQK145, TQKfo145Controlling>(Factory, 145);
    RegisterTypedDialog<TQK146, TQKfo146Controlling>(Factory, 146);
    RegisterTypedDialog<TQK139, TQKfo139Controlling>(Factory, 139);
}
