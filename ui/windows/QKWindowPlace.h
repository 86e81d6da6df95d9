#pragma once
// A window's place in the settings file: "Top", "Left", "Width", "Height" of
// its frame in its own section.

#include <QRect>
#include <QString>

class QWidget;
class TQKIniFile;

// The four keys as stored; false when one is missing or not a number.
bool StoredWindowPlace(const TQKIniFile& Ini, const QString& Section, QRect& Frame);
// Enough of the frame's title bar lies on a screen to take it with the mouse.
bool TitleBarOnAScreen(const QRect& Frame);
// Frame as it is while its title bar lies on a screen; else moved onto the
// primary screen's work area, and made smaller where it is larger.
QRect OnAScreen(const QRect& Frame);
// The stored place; false, and the window left where it is, when the section
// does not hold a whole place or the place is off every screen.
bool ReadWindowPlace(QWidget& Window, const TQKIniFile& Ini, const QString& Section);
void SaveWindowPlace(const QWidget& Window, TQKIniFile& Ini, const QString& Section);
