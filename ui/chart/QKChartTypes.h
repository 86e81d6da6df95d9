#pragma once
// Modes, limit states and fixed figures shared by the chart's parts.

#include <QtGlobal>

enum TChartMode : quint8 {
    cmStandard = 0, // plain zoom of the four standard axes
    cmTime = 1,     // time graph
    cmPressure = 2  // pressure graph
};

// Limit state of one end of a zoom.
enum TZoomLimit : quint8 {
    zlFree = 0,
    zlHit = 1, // the current zoom reached the limit
    zlHeld = 2 // the limit was applied; further zooms that way are ignored
};

namespace QKChart {
constexpr double OneSecond = 1.0 / 86400.0; // a sample step in days
constexpr double MsPerDay = 86400000.0;
constexpr double MinTimeSpanSteps = 20;    // time zoom: at least 20 raster steps
constexpr double MasterAxisMinSpan = 4000; // hidden master axes
constexpr double MasterAxisMaxSpan = 10000000;
constexpr double PressureMinSpan = 0.1;
constexpr double PressureBarUnitsPerUnit = 100; // vertical pressure bar steps of 0.01
constexpr double MinAxisSpan = 1e-10;
constexpr int ClipLow = -1000; // every drawn coordinate stays in this band
constexpr int ClipHigh = 3000;
constexpr int CursorGrabDistance = 2;   // grabbed when |X - CursorPixel| < 2
constexpr int ClickTolerancePixels = 4; // a shorter drag is a click, not a zoom
} // namespace QKChart
