#pragma once

// Registers every controlling dialog with the controlling-form factory, one
// family after the other. Called once at start.
void RegisterControllingDialogs();
