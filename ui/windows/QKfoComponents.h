#pragma once
// The components window: the component rows, each painted by its component,
// and below them the GPS position of the sample under the cursor.
// Closing it by hand is refused; the device shows and hides it.

#include "controls/QKKeyPreview.h"
#include "interfaces/QKComponentsWindowIntf.h"
#include "interfaces/QKDeviceUi.h"

#include <QWidget>
#include <functional>
#include <vector>

class QLabel;
class QMenu;
class QScrollArea;
class TQKDevComp;
class TQKRowPanel;
class TQKTextLabel;

class TQKfoComponents : public QWidget, public TQKComponentsWindowIntf, public TQKSettingsWindow
{
    Q_OBJECT

  public:
    static constexpr int InitialWidth = 235;
    static constexpr int InitialHeight = 576;
    static constexpr int MinimumWidth = 235;
    static constexpr int MinimumHeight = 200;
    static constexpr int GPSPanelHeight = 94;
    // What the rows may take of the window's width (scroll bar and edges).
    static constexpr int RowWidthAllowance = 20;

    using TRowSource = std::function<std::vector<TQKDevComp*>()>;

    explicit TQKfoComponents(QWidget* Owner = nullptr);

    // The rows in creation order (the device's components); each visible one
    // is painted at its Left, Top, Width and Height.
    void SetRowSource(TRowSource Source);
    std::vector<TQKDevComp*> Rows() const;
    // The height the row layout needs (next row top + 5).
    void SetRowPanelHeight(int Height);
    QWidget* RowPanel() const;

    // --- GPS panel ---
    void SetGPSVisible(bool Visible);
    bool GPSVisible() const;
    // Empty texts clear the labels.
    void SetGPSPosition(const QString& Latitude, const QString& Longitude, const QString& UTC);
    QString GPSLatitude() const;
    // The position labels (paLatitude, paLongitude, paUTC) as the device writes them.
    TQKTextPanel* LatitudePanel() const;
    TQKTextPanel* LongitudePanel() const;
    TQKTextPanel* UTCPanel() const;

    // --- TQKComponentsWindowIntf ---
    void RepaintRow(TQKDevComp& Row) override;

    // --- TQKSettingsWindow: section "TQKfoComponents" ---
    void ReadIniSettings(TQKIniFile& Ini) override;
    void SaveIniSettings(TQKIniFile& Ini) override;
    // The last read found a whole place in the settings file.
    bool PlaceStored() const { return FPlaceStored; }

    // The rows' width after the window was resized (SetComponentsWidth).
    std::function<void(int Width)> OnWidthChanged;
    // "Options" of the window's popup: the battery options.
    std::function<void()> OnBatteryOptions;
    TQKKeyPreview* KeyPreview() const { return FKeyPreview; }

  protected:
    void closeEvent(QCloseEvent* Event) override;
    void resizeEvent(QResizeEvent* Event) override;

  private:
    QWidget* NewGPSPanel();
    void FitRowWidth(int RowWidth, bool MayShrink);

    QScrollArea* FScroll = nullptr;
    TQKRowPanel* FRows = nullptr;
    QWidget* FGPS = nullptr;
    TQKTextLabel* FLatitude = nullptr;
    TQKTextLabel* FLongitude = nullptr;
    TQKTextLabel* FUTC = nullptr;
    QMenu* FOptionsMenu = nullptr;
    TQKKeyPreview* FKeyPreview = nullptr;
    bool FPlaceStored = false;
};
