#pragma once
// The views half of the device object: the time graph, the pressure graph
// and the table in the diagram window, controlling mode, the rows of the
// components window and their selection, the sample under the cursor line,
// the GPS labels and the LEDs. The device owns it (TQKDevice::Views()).

#include <Qt>
#include <QtGlobal>
#include <functional>
#include <memory>

class QString;
class TQKDevice;
class TQKDevComp;
class TQKDeviceChart;
class TQKLedIndicator;
class TQKTextPanel;
class TQKSettingsWindow;
class TQKAlarmForms;
class TQKViewFactoryIntf;
class TQKViewChart;
class TQKViewTable;
class TQKTableCells;
class TQKCommentChart;
class TQKDeviceScreenIntf;
class TQKValueWindowIntf;
class TQKOptionsFormIntf;
struct TQKOptionsValues;
struct TQKOptionsCallbacks;
struct TQKGPSFix;

class TQKDeviceViews
{
  public:
    explicit TQKDeviceViews(TQKDevice& Device);
    virtual ~TQKDeviceViews();
    TQKDeviceViews(const TQKDeviceViews&) = delete;
    TQKDeviceViews& operator=(const TQKDeviceViews&) = delete;

    // ================= user interface (not owned) =================
    quint8 View = 255;
    bool ControllingMode = false;
    TQKDeviceChart* Chart = nullptr;
    TQKLedIndicator* TxLED = nullptr;
    TQKLedIndicator* RxLED = nullptr;
    TQKLedIndicator* StatusLED = nullptr;
    TQKSettingsWindow* DiagramWindow = nullptr;
    TQKSettingsWindow* ComponentsWindow = nullptr;
    TQKAlarmForms* AlarmForms = nullptr;
    // What the screen does; null runs headless.
    TQKDeviceScreenIntf* Screen = nullptr;
    // The user interface's view factory; without one the view numbers change
    // but nothing is built.
    TQKViewFactoryIntf* ViewFactory = nullptr;
    // The graph of view 0 or 1 (also Chart while it exists) and the table of view 2.
    TQKViewChart* GraphChart = nullptr;
    TQKViewTable* TableGrid = nullptr;
    // The table's texts over the copy of the channel list taken when it was built.
    std::shared_ptr<TQKTableCells> TableCells; // shared: the table model reads it too
    // Which strip shows the current channel's colour (a TQKColorStrip).
    quint8 ColorPanel = 0;
    // The components window shows its GPS panel, with these labels.
    bool GPSPanelVisible = false;
    TQKTextPanel* LatitudePanel = nullptr;
    TQKTextPanel* LongitudePanel = nullptr;
    TQKTextPanel* UTCPanel = nullptr;
    // The GPS record of a sample from GPSData; false for none (also without a list).
    std::function<bool(int Sample, TQKGPSFix& Fix)> GPSFixLookup;
    bool GPSFixOf(int Sample, TQKGPSFix& Fix) const;
    // The time graph for the comments; the main window makes it the CommentChart.
    TQKCommentChart& ViewCommentChart();
    // The height the row panel of the components window needs.
    std::function<void(int Height)> OnRowPanelHeight;

    // ================= views =================
    virtual void SwitchView(quint8 ViewNr);
    virtual void EnterControllingMode();
    void LeaveControllingMode(quint8 ViewNr);
    // Tears down the time graph, pressure graph or table.
    void TearDownView();
    void ArrangeComponents();
    void SelectComponent(TQKDevComp* Comp);
    void SelectTimeGraphChannel();
    void SelectPressureGraphChannel();
    void SetColorPanel(int Color); // a TColor
    // The sample under the cursor line (from the chart).
    void ShowCursorSample(int Sample);
    void FollowNewestSample();
    // Moves the view to the newest sample.
    void UpdateViewAfterSample();
    // The chart after a configuration restart; before: the series cleared.
    void ClearViewSeries();
    void RestartViewAfterConfigChange();
    // The time graph after the session stopped.
    void ViewAfterSessionStop();
    void ZoomChartToAll();
    void CommentSeriesClick(int ValueIndex, Qt::MouseButtons Buttons);
    void CreateCommentSeries();
    void CreateLEDs();
    // The controlling dialog shown reloads its coefficients / enables its buttons.
    virtual void RefreshCals();
    void EnableControllingButtons();

    // ================= the screen (headless without one) =================
    void SetComponentsCaption(const QString& Caption);
    // Rows arranged, then the components window shown.
    void ShowComponentWindows();
    void HideComponentWindows();
    void ShowAlarmWindow(const QString& Text);
    void FreeAlarmWindow();
    TQKValueWindowIntf* CreateValueWindow();
    TQKOptionsFormIntf* CreateOptionsForm(const TQKOptionsValues& Values,
                                          const TQKOptionsCallbacks& Callbacks);
    // A Yes/No question to the operator; true for Yes (No without a screen).
    bool Confirm(const QString& Question);
    void ShowBatteryOptions();
    // The GPS labels and a table on the screen follow; then the screen's panel.
    void SetGPSPanelVisible(bool Visible);

  protected:
    TQKDevice& D;

    void CreateTimeGraph();
    void CreatePressureGraph();
    void CreateTable();
    void FreeGraph();
    void FreeTable();
    void PlaceTimeGraphRange();
    void SetCompMenuEnabled(bool Enabled);
    void EndControllingMode();
    void ShowAllRows();
    void RepaintChannelRows();
    void ShowGPSLabels(int Sample);
    void SelectFirstChannel(bool SkipPressure);
    std::shared_ptr<TQKCommentChart> FViewCommentChart;
};
