#pragma once
// The modal search dialog: shows what the search loop does (status text,
// progress, the port being tried) and lets the operator cancel it. The loop
// itself is the device layer's TQKSearchDevice; the dialog starts it once it
// is shown and closes with OK when the instrument was found.
// For a connect, one dialog runs every search of it (RunSearch) and stays up
// between them: its Cancel then ends the whole connect.

#include "QKSearchDevice.h"

#include <QDialog>
#include <functional>

class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;

class TQKfoSearchDevice : public QDialog, public TQKSearchUi
{
    Q_OBJECT

  public:
    static constexpr int ClientWidth = 364;
    static constexpr int ClientHeight = 86;

    TQKfoSearchDevice(TQKSearchDevice& Search, QWidget* Parent = nullptr);
    // The dialog of a connect: Cancel calls OnCancel.
    TQKfoSearchDevice(std::function<void()> OnCancel, QWidget* Parent);
    // One search of the connect, in this dialog; true when found.
    bool RunSearch(TQKSearchDevice& Search);

    // --- TQKSearchUi ---
    void SetStatusText(const QString& Text) override;
    void StepProgress() override;
    void ShowPorts(const QStringList& Ports, int Index) override;
    void HidePorts() override;

    QLabel* Label1 = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QComboBox* cbPort = nullptr;
    QPushButton* buClose = nullptr;

  public:
    void buCloseClick();
    // Esc is the Cancel button; the dialog ends when the search has ended.
    void reject() override;

  protected:
    void showEvent(QShowEvent* Event) override;

  private:
    explicit TQKfoSearchDevice(QWidget* Parent);
    void Start();

    TQKSearchDevice* FSearch = nullptr;
    std::function<void()> FOnCancel;
    bool FStarted = false;
    bool FRunning = false;
};
