#pragma once
// The views of the diagram window as widgets: builds the time graph, the
// pressure graph (a chart with its scroll bars) and the table for the device
// object, and places each in the diagram window through OnSetView. Colour
// strips, the window's place and the LED panel belong to the main window's
// forms; the factory hands those requests on and keeps the strip states.

#include "interfaces/QKViewFactoryIntf.h"
#include "views/QKSampleTable.h"

#include <QPointer>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>

class TQKDevice;
class TQKChartAdapter;

class TQKViewFactory : public TQKViewFactoryIntf
{
  public:
    // Views are made children of Host; without OnSetView they fill it.
    TQKViewFactory(TQKDevice& Device, QWidget* Host);
    ~TQKViewFactory() override;

    // The diagram window shows View in its client area (null: nothing).
    std::function<void(QWidget* View)> OnSetView;
    std::function<void(TQKColorStrip Strip, bool Visible, TColor Color)> OnColorStrip;
    std::function<void(TQKForm* Form)> OnTakeFormPlace;
    // Where the LEDs go (may be null).
    QPointer<QWidget> LEDPanel;

    TQKViewChart* CreateTimeGraph(TQKMessDataList* TimeStamps) override;
    TQKViewChart* CreatePressureGraph(TQKMessDataList* Pressures) override;
    void FreeChart(TQKViewChart* Chart) override;
    TQKViewTable* CreateTable(const TQKTableCells& Cells) override;
    void FreeTable(TQKViewTable* Table) override;
    void SetColorStrip(TQKColorStrip Strip, bool Visible, TColor Color) override;
    void TakeFormPlace(TQKForm* Form) override;
    QSize LEDPanelSize() const override;
    TQKLedIndicator* CreateLED(const TQKLEDSpec& Spec) override;

    // The views shown now (for the main window, print and tests).
    TQKChartAdapter* Graph() const { return FGraph.get(); }
    TQKSampleTable* Table() const { return FTable; }
    QWidget* Host() const { return FHost; }
    bool StripVisible(TQKColorStrip S) const { return FStrips[S].Visible; }
    TColor StripColor(TQKColorStrip S) const { return FStrips[S].Color; }

  private:
    struct TStrip
    {
        bool Visible = false;
        TColor Color = clBtnFace;
    };
    TQKViewChart* CreateGraph(int Mode, TQKMessDataList* List);
    void Place(QWidget* View);

    TQKDevice& FDevice;
    QPointer<QWidget> FHost;
    std::unique_ptr<TQKChartAdapter> FGraph;
    QPointer<TQKSampleTable> FTable;
    std::array<TStrip, 4> FStrips{};
};
