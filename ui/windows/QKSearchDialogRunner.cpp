#include "windows/QKSearchDialogRunner.h"

#include "windows/QKfoSearchDevice.h"

TQKSearchDialogRunner::TQKSearchDialogRunner(QWidget* MainWindow) : FMainWindow(MainWindow)
{
    SetSearchDialogHost(this);
}

TQKSearchDialogRunner::~TQKSearchDialogRunner()
{
    if (SearchDialogHost() == this)
        SetSearchDialogHost(nullptr);
}

bool TQKSearchDialogRunner::ExecSearch(TQKSearchDevice& Search)
{
    TQKfoSearchDevice Dialog(Search, FMainWindow);
    return Dialog.exec() == QDialog::Accepted;
}
