#pragma once
// What the programming dialogs share: the schedule buttons, the operator's
// messages, the export through a save dialog, the print through the
// schedule report and the report's fields.

#include "base/QKfoControlling.h"
#include "interfaces/QKScheduleDataIntf.h"

#include <QStringList>
#include <functional>

class QPushButton;
class TQKScheduleRules;

class TQKScheduleForm : public TQKfoControlling, public TQKScheduleDataIntf
{
    Q_OBJECT

  public:
    TQKScheduleForm(TQKDevComp& Comp, const QString& HelpTitle);

    // --- TQKControllingFormIntf and the schedule report ---
    void GetScheduleData(const QString& VarName, int RowNo, QString& Value) override;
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
    // Brings the rules' messages to the operator.
    void ConnectMessages(TQKScheduleRules& R);
    // Called before print and export: the edits' contents into the rules.
    virtual void TakeEdits() {}
    // The schedule changes only while the action device stands at its start.
    bool MayProgram(bool Enable);

    TQKDevComp& FComp;
};

// A label's text colour.
void SetTextColor(QWidget& W, const QColor& C);
