#pragma once
// Runs every search of the device in the modal search dialog, centred on the
// main window. The main window keeps one as long as it lives: it registers
// itself with the device layer, which then shows the dialog for each search
// (connect and recovery); a connect's searches share one dialog.

#include "QKSearchDevice.h"

#include <memory>

class QWidget;
class TQKfoSearchDevice;

class TQKSearchDialogRunner : public TQKSearchDialogHost
{
  public:
    explicit TQKSearchDialogRunner(QWidget* MainWindow);
    ~TQKSearchDialogRunner() override;
    bool ExecSearch(TQKSearchDevice& Search) override;
    void BeginConnect(std::function<void()> OnCancel) override;
    void EndConnect() override;

  private:
    QWidget* FMainWindow;
    std::unique_ptr<TQKfoSearchDevice> FConnectDialog;
};
