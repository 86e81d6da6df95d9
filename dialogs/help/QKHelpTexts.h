#pragma once
// The help text beside every controlling dialog: what the dialog is for,
// what its values and buttons do and, where coefficients enter a formula,
// that formula with the coefficients named as the dialog's edits are. One
// text per component type, as HTML for the help label.

#include <QString>
#include <QtGlobal>

// Empty for a type without a dialog.
QString HelpTextOf(quint16 Type);
