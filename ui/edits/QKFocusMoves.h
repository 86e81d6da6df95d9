#pragma once
// How the edits see focus moves.

class QFocusEvent;
class QWidget;

// A focus loss that leaves the control inside its form (not a window switch or a menu).
bool IsFocusMovedAway(const QFocusEvent* Event);
// Enter in the edits that move on: a Tab is posted to the control, so the next
// control gets the focus as with Tab.
void PostTabKey(QWidget* Target);
