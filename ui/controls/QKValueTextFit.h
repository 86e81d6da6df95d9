#pragma once
// The font size of a value window's digits: the largest that lets the widest
// possible text fit the panel, found one pixel at a time.

#include <functional>
#include <limits>

struct TQKTextExtent
{
    int Width = 0;
    int Height = 0;
};

// The text's extent at a font of Pixels pixels.
using TQKTextMeasure = std::function<TQKTextExtent(int Pixels)>;

// Room beside the text.
constexpr int ValueTextMargin = 10;
// The font never shrinks below a text height of 11 pixels.
constexpr int MinValueTextHeight = 11;
// Nor grows past this: an empty or tiny text would fit at any size.
constexpr int MaxValueFontPixels = 400;

// Starting at StartPixels: shrinks while the text is too wide, else grows
// while there is room (and takes back a last step that grew past the
// panel); then shrinks while it is taller than RoomHeight, so
// a low window shows whole digits too. Returns the font's pixel size.
int FitValueTextPixels(int StartPixels, int PanelWidth, const TQKTextMeasure& Measure,
                       int RoomHeight = std::numeric_limits<int>::max());

// The smallest font the fitting goes down to: the largest whose text is no
// taller than MinValueTextHeight.
int SmallestValueTextPixels(const TQKTextMeasure& Measure);
