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
    if (FConnectDialog)
        return FConnectDialog->RunSearch(Search);
    TQKfoSearchDevice Dialog(Search, FMainWindow);
    return Dialog.exec() == QDialog::Accepted;
}

void TQKSearchDialogRunner::BeginConnect(std::function<void()> OnCancel)
{
    FConnectDialog = std::make_unique<TQKfoSearchDevice>(std::move(OnCancel), FMainWindow);
    FConnectDialog->show();
}

void TQKSearchDialogRunner::EndConnect()
{
    FConnectDialog.reset();
}
