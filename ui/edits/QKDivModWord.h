#pragma once

#include <QtGlobal>

// Integer quotient and remainder of a 32-bit dividend by a 16-bit divisor.
// Refuses (false, both results 0) a zero divisor and a quotient that does not
// fit into 16 bits.
bool DivModWord(quint32 Dividend, quint16 Divisor, quint16& Quotient, quint16& Remainder);
