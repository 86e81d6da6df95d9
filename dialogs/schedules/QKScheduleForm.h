#pragma once
// What the programming dialogs share as windows: the colour strip, the left
// panel with the schedule buttons, the help text, the operator's messages,
// the export through a save dialog and the report's fields.

#include "controlling/QKComponentForm.h"
#include "interfaces/QKForm.h"

#include <QFrame>
#include <QStringList>
#include <QWidget>
#include <functional>

class QLabel;
class QPushButton;
class QVBoxLayout;
class TQKScheduleRules;

class TQKScheduleForm : public QWidget, public TQKForm, public TQKComponentForm
{
    Q_OBJECT

  public:
    TQKScheduleForm(TQKDevComp& Comp, const QString& HelpTitle, QWidget* Parent = nullptr);

    // --- TQKForm ---
    TQKDevComp* Component() const override { return &FComp; }
    void SetCaption(const QString& Caption) override { setWindowTitle(Caption); }
    void Show() override { show(); }
    void Hide() override { hide(); }
    void SetFocus() override { setFocus(); }
    void SetColorStrip(TColor Color) override;
    void Release() override { deleteLater(); }
    // --- TQKComponentForm ---
    void SetLabel(const QString& Name, const QString& Text) override {}

    // The report's field VarName of row RowNo.
    virtual QString GetScheduleData(const QString& VarName, int RowNo);
    virtual TQKScheduleRules& Rules() = 0;

    void buPrintScheduleClick();
    void buExportScheduleClick();

    // The operator's side; tests replace them.
    std::function<void(const QString& Text)> ShowError;
    std::function<void(const QString& Text)> ShowInformation;
    // The export's file name (empty: cancelled), from the folder and the proposal.
    std::function<QString(const QString& Folder, const QString& Proposed)> ChooseExportFile;

    QPushButton* buSendIt = nullptr;
    QPushButton* buPrintSchedule = nullptr;
    QPushButton* buExportSchedule = nullptr;

  protected:
    bool event(QEvent* E) override;
    // The deferred start after the dialog is on the screen.
    virtual void Start() {}
    // Brings the rules' messages to the operator.
    void ConnectMessages(TQKScheduleRules& R);
    // Called before print and export: the edits' contents into the rules.
    virtual void TakeEdits() {}

    TQKDevComp& FComp;
    QVBoxLayout* paLeft = nullptr;
    QLabel* laInfo = nullptr;

  private:
    QFrame* paCompColor = nullptr;
};

// A label's text colour.
void SetTextColor(QWidget& W, const QColor& C);
