#pragma once
// The info and file-name panels of the main window: auto-sized text fields
// the device writes to.

#include "controls/QKAutoSizePanel.h"
#include "interfaces/QKDeviceUi.h"

class TQKStatusPanel : public TQKAutoSizePanel, public TQKTextPanel
{
    Q_OBJECT

  public:
    explicit TQKStatusPanel(QWidget* Parent = nullptr) : TQKAutoSizePanel(Parent) {}

    void SetText(const QString& Text) override { TQKAutoSizePanel::SetText(Text); }
    QString Text() const override { return TQKAutoSizePanel::Text(); }
};
