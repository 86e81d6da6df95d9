#pragma once
// What the device's view operations need of the windows. The time graph, the
// pressure graph and the table are widgets of the user interface: it builds
// them in the diagram window through this factory and hands back the
// interfaces the device and the channels drive. Without a factory (headless
// sessions, tests of the core) no view is built and the view numbers still
// change as in a windowed session.

#include "core/QKColor.h"
#include "core/QKFunctions.h"
#include "interfaces/QKChartIntf.h"
#include "interfaces/QKDeviceUi.h"
#include "interfaces/QKPressureGraphIntf.h"

#include <QSize>
#include <QtGlobal>
#include <functional>

class TQKMessDataList;
class TQKTableCells;
class TQKForm;

// The colour strips of the diagram window; csForm is the strip of the
// controlling dialog in the diagram window's place.
enum TQKColorStrip : quint8 { csNone = 0, csLeft = 1, csTop = 2, csForm = 3 };

// How the pressure graph's left axis is built.
struct TQKPressureAxisSpec
{
    double Min = 0;
    double Max = 1;
    bool LineInverted = false;
    double Increment = 1;
    QString Format;
    QString Title; // CompName + "  [" + CompUnit + "]"
};

// A graph as the view operations drive it. Times are date-times, bar figures
// 64-bit milliseconds (time graph) or hundredths (pressure graph).
class TQKViewChart : public TQKChartIntf, public TQKDeviceChart, public TQKPressureGraphIntf
{
  public:
    // Repainting is held while the graph is set up.
    virtual void SetRepaintHeld(bool Held) = 0;
    virtual void SetCursorLine(bool Enabled) = 0;
    virtual void SetLastIndex(int Index) = 0;
    virtual void SetDataEnd(TDateTime End) = 0;
    virtual void SetDataRange(TDateTime Start, TDateTime End) = 0;
    virtual void SetVisibleIndexRange(int First, int Last) = 0;
    virtual int VisibleIndexSpan() const = 0;
    // The operator zoomed or scrolled since the last undo-zoom.
    virtual bool Zoomed() const = 0;
    virtual double BottomMin() const = 0;
    virtual double BottomMax() const = 0;
    virtual void SetBottomAxisRange(double Min, double Max) = 0;
    // The bottom axis moves by Delta (days) without any limit check.
    virtual void ScrollBottomAxis(double Delta) = 0;
    // The horizontal bar follows the range (the chart's hook).
    virtual void BottomRangeChanged(double Min, double Max) = 0;
    virtual void SetHorizontalBarMax(qint64 Max) = 0;
    // The page covers the whole bar.
    virtual void SetHorizontalPageToMax() = 0;
    virtual void SetSavedTimeRange(TDateTime Min, TDateTime Max) = 0;
    virtual void ResetSavedTimeRange() = 0;
    virtual void ZoomToAll() = 0;
    // Pressure graph: its left axis, the vertical offset and bar from the range.
    virtual void SetPressureAxis(const TQKPressureAxisSpec& Spec) = 0;
    virtual bool IsPressureGraph() const = 0;
    // The comment boxes over Marks (the device's CommentMarks); one series at most.
    virtual void CreateCommentSeries(TQKMessDataList* Marks) = 0;
    virtual bool HasCommentSeries() const = 0;
    virtual void Repaint() = 0;
    virtual void Show() = 0;

    // The diagram window's left colour strip (the pressure channel's colour in the pressure graph).
    std::function<void(TColor Color)> OnLeftColorStrip;
    // A click on comment mark ValueIndex (0 = the first comment) with the buttons held.
    std::function<void(int ValueIndex, Qt::MouseButtons Buttons)> OnCommentClick;
};

// The table of samples.
class TQKViewTable
{
  public:
    virtual ~TQKViewTable() = default;
    // Data rows (one per sample).
    virtual void SetSampleCount(int Count) = 0;
    virtual void SelectLastRow() = 0;
};

// An LED of the LED panel.
struct TQKLEDSpec
{
    TColor OnColor = clRed;
    TColor OffColor = clMaroon;
    int Left = 0;
    int Top = 0;
};

class TQKViewFactoryIntf
{
  public:
    virtual ~TQKViewFactoryIntf() = default;
    // A new graph in the diagram window, hidden until Show; freed by FreeChart.
    virtual TQKViewChart* CreateTimeGraph(TQKMessDataList* TimeStamps) = 0;
    virtual TQKViewChart* CreatePressureGraph(TQKMessDataList* Pressures) = 0;
    virtual void FreeChart(TQKViewChart* Chart) = 0;
    // A new table over Cells (which outlive it), shown and active; freed by FreeTable.
    virtual TQKViewTable* CreateTable(const TQKTableCells& Cells) = 0;
    virtual void FreeTable(TQKViewTable* Table) = 0;
    // One of the diagram window's colour strips.
    virtual void SetColorStrip(TQKColorStrip Strip, bool Visible, TColor Color) = 0;
    // The diagram window takes the size and place of Form (a dialog that stood in its place).
    virtual void TakeFormPlace(TQKForm* Form) = 0;
    // The LED panel (0 x 0 without one) and its LEDs, owned by the panel.
    virtual QSize LEDPanelSize() const = 0;
    virtual TQKLedIndicator* CreateLED(const TQKLEDSpec& Spec) = 0;
};
