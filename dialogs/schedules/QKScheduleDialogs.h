#pragma once
// Registers the programming dialogs (real time, pressure, interval) with
// the controlling-form factory by type number.

class TQKControllingFormFactory;

void RegisterScheduleDialogs(TQKControllingFormFactory& Factory);
