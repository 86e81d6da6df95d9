#pragma once
// What the programming dialogs share: the schedule buttons, the operator's
// messages, the export through a save dialog, the print through the
// schedule report and the report's fields.

#include "base/QKfoControlling.h"
#include "interfaces/QKScheduleDataIntf.h"

#include <QStringList>
#include <functional>
#include <vector>

class QGridLayout;
class QLabel;
class QPushButton;
class QToolButton;
class TQKScheduleRules;

class TQKScheduleForm : public TQKfoControlling, public TQKScheduleDataIntf
{
    Q_OBJECT

  public:
    TQKScheduleForm(TQKDevComp& Comp, const QString& HelpTitle);

    // --- TQKScheduleDataIntf: the schedule report's fields ---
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
    // The rows the instrument's action device has (0 without one).
    static int TripRowsOf(TQKDevComp& Comp);
    struct TColumnTitle
    {
        int Column;
        QString Text;
    };
    // The column titles, then a grid for the schedule's rows that scrolls
    // up and down under them.
    QGridLayout* AddRowGrid(const std::vector<TColumnTitle>& Titles);
    // A row's state label (in the grid's last column) and its "copy to the
    // rows below" arrow in the grid.
    QLabel* AddStateLabel(QGridLayout& Grid, int Row, int Column, const QString& Name);
    QToolButton* AddCopyArrow(QGridLayout& Grid, int Row, int Column, std::function<void()> Click);
    // "Send to Instrument" (running Send), "Print Schedule", "Export Schedule".
    void AddScheduleButtons(std::function<void()> Send);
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
