#pragma once
// The colour spectrum of the colour fields: 186 columns of hues over 128 rows
// from white (row 0) through the pure hue (row 64) to nearly black (row 127).
// The device builds it once and every colour field shows the same picture.

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QtGlobal>

inline constexpr int kSpectrumWidth = 186;
inline constexpr int kSpectrumHeight = 128;
// The row that holds the pure hue.
inline constexpr int kSpectrumHueRow = 64;
// Colours of the spectrum carry this flag in their stored form (palette-relative colour).
inline constexpr quint32 kPaletteColorFlag = 0x02000000;

// The pure hue of a column 0..185.
QColor SpectrumHue(int Column);
// The colour of a pixel of the spectrum.
QColor SpectrumColor(int Column, int Row);
QImage BuildColorSpectrum();

// The stored colour form: $00BBGGRR plus flags; the flags are dropped when read.
quint32 ColorToTColor(const QColor& Color, quint32 Flags = kPaletteColorFlag);
QColor TColorToColor(quint32 Value);
