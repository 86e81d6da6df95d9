#pragma once
// Key rules shared by the number edits, kept apart from the widgets so they
// can be checked case by case.

#include <QString>
#include <Qt>

enum class TQKKeyAction {
    Pass,    // the edit handles the key as usual
    Swallow, // the key is dropped
    Restore, // Esc: the last accepted number comes back
};

// True for the keys that type a decimal point: ".", "," and the number pad's
// decimal key (which gives "," under some keyboard layouts).
bool IsDecimalKey(int Key, const QString& KeyText);

// What a number edit does with a key press. TextKept is the text that stays
// when the key is typed (the text without its selection); Text the whole text.
TQKKeyAction NumberEditKeyAction(int Key, const QString& KeyText, const QString& Text,
                                 const QString& TextKept, bool Modified);

// Enter and the number pad's Enter move on to the next control.
bool IsEnterKey(int Key);
