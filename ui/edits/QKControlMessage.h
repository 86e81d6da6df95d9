#pragma once
// The one road by which the program's own controls tell the operator that an
// input is refused. A modal box in the program; tests install a recorder so
// nothing blocks.

#include <QString>
#include <functional>

class QWidget;

// The text every edit control shows for input it cannot take.
inline const QString kInvalidDataText = QStringLiteral("Invalid Data !!!");

using TQKControlMessageHandler = std::function<void(QWidget* Parent, const QString& Text)>;

// Shows Text as an error box with an OK button (or hands it to the installed handler).
void ShowControlMessage(QWidget* Parent, const QString& Text);
// Installs a handler; an empty one restores the message box.
void SetControlMessageHandler(TQKControlMessageHandler Handler);
