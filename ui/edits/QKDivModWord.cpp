#include "edits/QKDivModWord.h"

#include <limits>

bool DivModWord(quint32 Dividend, quint16 Divisor, quint16& Quotient, quint16& Remainder)
{
    Quotient = 0;
    Remainder = 0;
    if (Divisor == 0)
        return false;
    const quint32 Q = Dividend / Divisor;
    if (Q > std::numeric_limits<quint16>::max())
        return false;
    Quotient = static_cast<quint16>(Q);
    Remainder = static_cast<quint16>(Dividend % Divisor);
    return true;
}
