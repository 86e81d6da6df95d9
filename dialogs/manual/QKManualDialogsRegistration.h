#pragma once

class TQKControllingFormFactory;

// The deck unit, net/bottle, clock, motors and flushing-cycle dialogs.
void RegisterManualDialogs(TQKControllingFormFactory& Factory);
