#pragma once
// The drawing loop of a fast line: one pass over the visible indices, the
// curve split into runs at gap records, consecutive duplicate pixels dropped,
// runs of one point not drawn, every run clipped before it reaches the sink.
// The time curve also keeps at most four points per pixel column (first,
// lowest, highest, last in their order), which draws the same pixels.

#include "chart/QKChartClipper.h"

#include <vector>

class TQKChartAxis;
class TQKMessDataList;

// Time curve: x from the cached PixelPos of XList, y from YList through VertAxis.
void CollectTimeCurve(const TQKMessDataList& XList, const TQKMessDataList& YList,
                      const TQKChartAxis& VertAxis, int FirstVisible, int LastVisible,
                      std::vector<QPoint>& Buffer, TQKPolylineSink& Sink);
// The same with the pixel columns of indices XFirst..XEnd-1 given (the chart's, found once for all
// curves): where each begins, relative to XFirst and ascending from 0, and its x pixel.
void CollectTimeCurve(const std::vector<int>& ColumnPixels, const std::vector<int>& ColumnStarts, int XFirst,
                      int XEnd, const TQKMessDataList& YList, const TQKChartAxis& VertAxis, int FirstVisible,
                      int LastVisible, std::vector<QPoint>& Buffer, TQKPolylineSink& Sink);
// Pressure curve: x from XList through HorzAxis, y from the cached PixelPos of PressureList.
void CollectPressureCurve(const TQKMessDataList& XList, const TQKChartAxis& HorzAxis,
                          const TQKMessDataList& PressureList, int FirstVisible, int LastVisible,
                          std::vector<QPoint>& Buffer, TQKPolylineSink& Sink);
