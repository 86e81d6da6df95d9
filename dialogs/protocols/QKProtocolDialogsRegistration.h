#pragma once

class TQKControllingFormFactory;

// The protocol memory dialogs of the samplers (140, 155, 156).
void RegisterProtocolDialogs(TQKControllingFormFactory& Factory);
