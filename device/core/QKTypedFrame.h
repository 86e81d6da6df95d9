#pragma once
// The debug window's typed frame: decimal byte values separated by ",", an
// optional "," at the end. Each number is taken modulo 256.

#include <QByteArray>
#include <QString>

// False (Payload untouched) for an empty list, an item that is no integer, or
// a payload that no frame can carry (fewer than 3 or more than 253 bytes).
bool ParseTypedFrame(const QString& Text, QByteArray& Payload);
