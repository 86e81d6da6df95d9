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
// The same with the x pixels of indices XFirst..XEnd-1 given as one array (the chart's copy of its
// cache) and the positions in it where its pixel columns begin (AppendColumnStarts).
void CollectTimeCurve(const int* XPixels, const std::vector<int>& ColumnStarts, int XFirst, int XEnd,
                      const TQKMessDataList& YList, const TQKChartAxis& VertAxis, int FirstVisible,
                      int LastVisible, std::vector<QPoint>& Buffer, TQKPolylineSink& Sink);
// Appends each position in Begin..End-1 of X whose pixel differs from the one before (Begin always).
void AppendColumnStarts(const int* X, int Begin, int End, std::vector<int>& Starts);
// Pressure curve: x from XList through HorzAxis, y from the cached PixelPos of PressureList.
void CollectPressureCurve(const TQKMessDataList& XList, const TQKChartAxis& HorzAxis,
                          const TQKMessDataList& PressureList, int FirstVisible, int LastVisible,
                          std::vector<QPoint>& Buffer, TQKPolylineSink& Sink);
