#pragma once

class TQKControllingFormFactory;

// The display-only dialogs, one per type of their table.
void RegisterDisplayOnlyDialogs(TQKControllingFormFactory& Factory);
