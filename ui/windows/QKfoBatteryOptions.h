#pragma once
// The low-battery alarm: on or off and its voltage. It stores nothing
// itself; OK hands what changed to the device through the callbacks.

#include <QDialog>
#include <functional>

class QCheckBox;
class QPushButton;
class TQKDoubleEdit;

class TQKfoBatteryOptions : public QDialog
{
    Q_OBJECT

  public:
    static constexpr int ClientWidth = 345;
    static constexpr int ClientHeight = 113;

    TQKfoBatteryOptions(bool DoAlarmLow, double AlarmLow, QWidget* Owner = nullptr);

    // The device's SetDoBatteryAlarmLow and SetBatteryAlarmLow.
    std::function<void(bool)> OnDoAlarmLow;
    std::function<void(double)> OnAlarmLow;

    void OkClicked();

    QCheckBox* cbDoAlarmMin = nullptr;
    TQKDoubleEdit* edAlarmMin = nullptr;
    QPushButton* buOK = nullptr;
    QPushButton* buCancel = nullptr;

  private:
    bool FInitialDo = false;
    double FInitialValue = 0;
};
