#pragma once
// Runs every search of the device in the modal search dialog, centred on the
// main window. The main window keeps one as long as it lives: it registers
// itself with the device layer, which then shows the dialog for each search
// (connect and recovery).

#include "QKSearchDevice.h"

class QWidget;

class TQKSearchDialogRunner : public TQKSearchDialogHost
{
  public:
    explicit TQKSearchDialogRunner(QWidget* MainWindow);
    ~TQKSearchDialogRunner() override;
    bool ExecSearch(TQKSearchDevice& Search) override;

  private:
    QWidget* FMainWindow;
};
