#pragma once
// The instrument's real-time clock: shows the instrument time and the
// computer's, and sets the instrument clock to the computer's time or to a
// date and time the operator enters.

#include "base/QKfoControlling.h"
#include "core/QKFunctions.h"

#include <QTimer>

class QLineEdit;
class QPushButton;
class QRadioButton;
class TQK105;
class TQKDatePicker;

class TQKfo105Controlling : public TQKfoControlling
{
    Q_OBJECT

  public:
    static const QString TimeMask;

    explicit TQKfo105Controlling(TQK105& AComp);

    void AktualisiereDateTime();
    void RadioButton1Click();
    void RadioButton2Click();
    void edTimeChange();
    // Reads "hh : nn : ss" as the edit shows it (blanks in place) into
    // OtherTime; true for a complete, valid time of day.
    bool CheckForTime(const QString& Text);
    void buSetClick();
    void SetUnitTime(TDateTime Time);

    TQK105* QK105 = nullptr;
    QRadioButton* RadioButton1 = nullptr;
    QRadioButton* RadioButton2 = nullptr;
    TQKDatePicker* dpDate = nullptr;
    QLineEdit* edTime = nullptr;
    QPushButton* buSet = nullptr;
    QTimer Timer1;
    TDateTime OtherTime = 0;

  protected:
    void EnableCommandControls(bool Enable) override;

  private:
    void SetUnitTimeColor(bool Red);
    bool FEnabled = true;
};
