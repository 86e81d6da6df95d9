#pragma once
// A window's place in the settings file: "Top", "Left", "Width", "Height" of
// its frame in its own section, each defaulting to the present value.

#include <QString>

class QWidget;
class TQKIniFile;

void ReadWindowPlace(QWidget& Window, const TQKIniFile& Ini, const QString& Section);
void SaveWindowPlace(const QWidget& Window, TQKIniFile& Ini, const QString& Section);
