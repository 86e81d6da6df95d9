#include "controls/QKValueTextFit.h"

#include <algorithm>

int FitValueTextPixels(int StartPixels, int PanelWidth, const TQKTextMeasure& Measure, int RoomHeight)
{
    int Pixels = std::clamp(StartPixels, 1, MaxValueFontPixels);
    TQKTextExtent E = Measure(Pixels);
    if (E.Width + ValueTextMargin >= PanelWidth) {
        while (PanelWidth < E.Width + ValueTextMargin && E.Height > MinValueTextHeight && Pixels > 1) {
            --Pixels;
            E = Measure(Pixels);
        }
    } else {
        while (E.Width + ValueTextMargin < PanelWidth && Pixels < MaxValueFontPixels) {
            ++Pixels;
            E = Measure(Pixels);
        }
        // The last step may have grown past the panel: the text never
        // reaches beyond the room it was fitted to.
        if (E.Width + ValueTextMargin > PanelWidth && Pixels > 1) {
            --Pixels;
            E = Measure(Pixels);
        }
    }
    while (E.Height > RoomHeight && E.Height > MinValueTextHeight && Pixels > 1) {
        --Pixels;
        E = Measure(Pixels);
    }
    return Pixels;
}

int SmallestValueTextPixels(const TQKTextMeasure& Measure)
{
    int Pixels = 1;
    while (Pixels < MaxValueFontPixels && Measure(Pixels + 1).Height <= MinValueTextHeight)
        ++Pixels;
    return Pixels;
}
