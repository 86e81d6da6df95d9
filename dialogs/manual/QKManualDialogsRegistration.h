#pragma once

class TQKControllingFormFactory;

// The net/bottle, clock, motors and flushing-cycle dialogs.
void RegisterManualDialogs(TQKControllingFormFactory& Factory);
