#pragma once
// Runs every search of the device in the modal search dialog, centred on the
// main window. The main window installs it once; the device layer then shows
// the dialog for each search (connect and recovery).

#include "QKSearchDevice.h"

class QWidget;

class TQKSearchDialogRunner : public TQKSearchDialogHost
{
  public:
    explicit TQKSearchDialogRunner(QWidget* MainWindow) : FMainWindow(MainWindow) {}
    ~TQKSearchDialogRunner() override;
    bool ExecSearch(TQKSearchDevice& Search) override;

  private:
    QWidget* FMainWindow;
};
