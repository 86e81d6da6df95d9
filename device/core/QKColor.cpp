/*
 * Unpacks red from the lowest byte: 0x000080 becomes (128, 0, 0).
 */
#include "core/QKColor.h"

QColor ColorFromTColor(TColor Color)
{
    return QColor(Color & 0xFF, (Color >> 8) & 0xFF, (Color >> 16) & 0xFF);
}
