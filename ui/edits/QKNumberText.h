#pragma once
// Numbers as the edit controls show and read them: "." as the decimal point
// whatever the locale, and thousands grouped by one fixed character that
// reading strips again, so every shown number reads back as itself.

#include <QChar>
#include <QString>

// Narrow no-break space: never typed by accident and never mistaken for a
// decimal point, unlike ",".
inline constexpr QChar kEditGroupSeparator = QChar(0x202F);

// Reads a number written with "." (an optional sign, digits, an optional
// exponent; blanks around it and group separators are ignored). False for
// anything else, also for an empty text, infinities and NaN.
bool ParseFloatDot(const QString& Text, double& Value);

// Turns the output of FormatFloatDot (grouped with ",") into the edit's text.
QString GroupedForEdit(const QString& Formatted);
