#include "edits/QKEditKeyRules.h"

bool IsDecimalKey(int Key, const QString& KeyText)
{
    if (Key == Qt::Key_Period || Key == Qt::Key_Comma)
        return true;
    return KeyText == QLatin1String(".") || KeyText == QLatin1String(",");
}

TQKKeyAction NumberEditKeyAction(int Key, const QString& KeyText, const QString& Text,
                                 const QString& TextKept, bool Modified)
{
    // An empty edit takes every key, so a first "." is always possible.
    if (Text.isEmpty())
        return TQKKeyAction::Pass;
    if (Key == Qt::Key_Escape)
        return Modified ? TQKKeyAction::Restore : TQKKeyAction::Pass;
    if (IsDecimalKey(Key, KeyText) && TextKept.contains(QLatin1Char('.')))
        return TQKKeyAction::Swallow;
    return TQKKeyAction::Pass;
}

bool IsEnterKey(int Key)
{
    return Key == Qt::Key_Return || Key == Qt::Key_Enter;
}
