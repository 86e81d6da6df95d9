#pragma once

class TQKControllingFormFactory;

// The calibration dialogs, one per type of their table.
void RegisterCalibrationDialogs(TQKControllingFormFactory& Factory);
