#pragma once
// Point lists and a recording chart core for the chart tests.

#include "chart/QKChartCore.h"
#include "core/QKLists.h"

#include <string>
#include <vector>

constexpr double TestSessionStart = 46000.25; // a date-time, 06:00
constexpr double Sec = 1.0 / 86400.0;

// Time stamps of N samples one second apart from the session start (item 0 is the sentinel).
inline void FillTimeStamps(TQKMessDataList& L, int N, double Start = TestSessionStart)
{
    L.Clear();
    L[0].Value = Start;
    for (int i = 1; i <= N; ++i)
        L[L.Add()].Value = Start + i * Sec;
}

// Values with gaps at the given samples.
inline void FillValues(TQKMessDataList& L, const std::vector<double>& Values,
                       const std::vector<int>& Gaps = {})
{
    L.Clear();
    for (double V : Values)
        L[L.Add()].Value = V;
    for (int G : Gaps)
        L[G].Gap = true;
}

class TRecordingCore : public TQKChartCore
{
  public:
    std::vector<std::string> Calls;
    double LastBottomMin = 0, LastBottomMax = 0, LastLeftMin = 0, LastLeftMax = 0;
    int LastPixelA = 0, LastPixelB = 0, CursorMoves = 0, CustomZooms = 0;

    void CursorMoved() override
    {
        ++CursorMoves;
        Calls.push_back("CursorMoved");
    }
    void BottomRangeChanged(double Min, double Max) override
    {
        LastBottomMin = Min;
        LastBottomMax = Max;
        Calls.push_back("BottomRangeChanged");
    }
    void LeftRangeChanged(double Min, double Max) override
    {
        LastLeftMin = Min;
        LastLeftMax = Max;
        Calls.push_back("LeftRangeChanged");
    }
    void ZoomCustomAxes(int A, int B) override
    {
        LastPixelA = A;
        LastPixelB = B;
        ++CustomZooms;
        ZoomCustomAxesToPixels(*this, A, B);
        Calls.push_back("ZoomCustomAxes");
    }
    void BeforeZoomScroll() override { Calls.push_back("BeforeZoomScroll"); }
};

// A time graph over one hour of data: plot 1000 x 500 pixels at (50, 7); left master axis 0 .. 10,000,000.
inline void SetUpTimeGraph(TQKChartCore& C, int Seconds = 3600)
{
    C.ChartMode = cmTime;
    C.Raster = Sec;
    C.DataStart = TestSessionStart;
    C.DataEnd = TestSessionStart + Seconds * Sec;
    C.MarginLeft = 50;
    C.MarginRight = 5;
    C.ControlWidth = 1055;
    C.ControlHeight = 520;
    C.SetChartRect(QRect(50, 7, 1000, 500));
    C.SetAxisRange(C.BottomAxis(), C.DataStart, C.DataEnd);
    C.SetAxisRange(C.LeftAxis(), 0, 10000000);
    C.LeftAxis().Visible = false;
}
