#pragma once
// The diagram window: carries the time graph, the pressure graph or the
// table, with the colour strips of the current channel at its left and top.
// Closing it by hand is refused; the device shows and hides it.

#include "controls/QKKeyPreview.h"
#include "interfaces/QKDeviceUi.h"
#include "interfaces/QKForm.h"

#include <QPointer>
#include <QWidget>

class QFrame;
class QMenu;
class QVBoxLayout;

class TQKfoDiagram : public QWidget, public TQKForm, public TQKSettingsWindow
{
    Q_OBJECT

  public:
    static constexpr int ClientWidth = 712;
    static constexpr int ClientHeight = 545;
    static constexpr int StripSize = 5;

    explicit TQKfoDiagram(QWidget* Owner = nullptr);

    // The view shown (chart or table), null for none. The window does not
    // own it: whoever built a view frees it (the previous one is only taken
    // out of the window).
    void SetView(QWidget* View);
    QWidget* View() const { return FView; }

    // The colour strips (paCompColorLeft, paCompColorTop).
    QFrame* LeftStrip() const { return FLeftStrip; }
    QFrame* TopStrip() const { return FTopStrip; }
    static void SetStripColor(QFrame& Strip, TColor Color);

    // --- TQKForm ---
    TQKDevComp* Component() const override { return nullptr; }
    void SetCaption(const QString& Caption) override { setWindowTitle(Caption); }
    void Show() override { show(); }
    void Hide() override { hide(); }
    void SetFocus() override { activateWindow(); }
    // The left strip.
    void SetColorStrip(TColor Color) override;
    // The diagram window lives as long as the device.
    void Release() override {}

    // --- TQKSettingsWindow: section "TQKfoDiagram" ---
    void ReadIniSettings(TQKIniFile& Ini) override;
    void SaveIniSettings(TQKIniFile& Ini) override;
    // The last read found a whole place in the settings file.
    bool PlaceStored() const { return FPlaceStored; }

    // Keys of the window (with its controls), set by the device's owner (HandleKey).
    TQKKeyPreview* KeyPreview() const { return FKeyPreview; }

  protected:
    void closeEvent(QCloseEvent* Event) override;
    void contextMenuEvent(QContextMenuEvent* Event) override;

  private:
    QFrame* FLeftStrip = nullptr;
    QFrame* FTopStrip = nullptr;
    QVBoxLayout* FViewLayout = nullptr;
    QPointer<QWidget> FView;
    QMenu* FPopup = nullptr;
    TQKKeyPreview* FKeyPreview = nullptr;
    bool FPlaceStored = false;
};
