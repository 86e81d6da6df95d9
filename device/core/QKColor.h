#pragma once
// Colours as the settings file stores them: 0x00BBGGRR integers.

#include <QColor>

using TColor = int;

constexpr TColor clBlack = 0x000000;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clRed = 0x0000FF;
constexpr TColor clMaroon = 0x000080;
constexpr TColor clSilver = 0xC0C0C0;
constexpr TColor clBtnFace = 0xF0F0F0;
constexpr TColor clWindowText = 0x000000;
constexpr TColor clGrayText = 0x6D6D6D;

QColor ColorFromTColor(TColor Color);
