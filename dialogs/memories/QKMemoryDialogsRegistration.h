#pragma once

class TQKControllingFormFactory;

// The data memory dialogs (118, 132, 133, 145, 146) and the velocity file memory (139).
void RegisterMemoryDialogs(TQKControllingFormFactory& Factory);
