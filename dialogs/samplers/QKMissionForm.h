#pragma once
// What the sampler mission dialogs share: the active label with its on/off
// button, the error panel that grows a line per error, "Programming
// succeeded", and the schedule's print (the schedule report asks the rows)
// and export (a text list under the device's header line).

#include "base/QKfoControlling.h"
#include "interfaces/QKScheduleDataIntf.h"

#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <vector>

class QFrame;
class QLabel;
class QPushButton;
class QTimer;
class TQKDoubleEdit;

// The schedule as the report and the export see it.
struct TMissionSchedule
{
    QString Head1, Head2, CompName;
    // Data1 and Data2 of each row.
    std::vector<std::pair<QString, QString>> Rows;
    // The export's lines after the header line.
    QStringList ExportLines;
};

class TQKMissionForm : public TQKfoControlling, public TQKScheduleDataIntf
{
    Q_OBJECT

  public:
    static constexpr int ErrorLineHeight = 18;
    static constexpr int ErrorPanelHeight = 29;

    TQKMissionForm(TQKDevComp& AComp, bool SetsBusy, const QString& HelpTitle);

    void GetScheduleData(const QString& VarName, int RowNo, QString& Value) override;
    void buPrintScheduleClick();
    void buExportScheduleClick();

    // The export's file name (empty: cancelled); tests replace it.
    std::function<QString(const QString& Folder, const QString& Proposed)> ChooseExportFile;

    QLabel* laActiveInactive = nullptr;
    QPushButton* buProgOnOff = nullptr;
    QPushButton* buSendIt = nullptr;
    QFrame* paErrors = nullptr;
    QLabel* laErrors = nullptr;
    QPushButton* buPrintSchedule = nullptr;
    QPushButton* buExportSchedule = nullptr;
    // "Unit Time" (laRaw1) of the time programmes, ticking each second.
    QTimer* Timer1 = nullptr;
    // The instrument's time: the computer's less the clock's offset, while
    // the programme is linked to a clock.
    void Timer1Timer();

  protected:
    virtual TMissionSchedule Schedule() const = 0;
    // The help-text title: the report's component name and the export's header.
    QString HelpTitle() const { return FHelpTitle; }

    // "ACTIVE" in red with "Deactivate", or "INACTIVE" in black with "Activate".
    void ShowActive(bool Active);
    // The error panel: green or red text, 18 pixels per line.
    void ShowErrorText(const QString& Text, bool Ok, int Lines);
    void ShowProgrammingSucceeded();

    void AddSendButton();
    void AddActiveRow();
    void AddErrorPanel();
    void AddScheduleButtons();
    // A caption, an edit and its unit in one line.
    QLabel* AddEditRow(const QString& Caption, QWidget* Edit, const QString& Unit);
    // The "Unit Time" line and its timer; Clock gives the linked clock (or null).
    void AddUnitTime(std::function<TQKDevComp*()> Clock);

  private:
    QString FHelpTitle;
    std::function<TQKDevComp*()> FClock;
    std::array<QWidget*, 3> FUnitTimeLine{};
};

// A label's text colour.
void SetLabelColor(QWidget& W, const QColor& C);
// Puts V into the edit keeping its colour (red while not yet sent).
void SetKeepingColor(TQKDoubleEdit& E, double V);
