#pragma once
// The stay-on-top alarm of the injection sampler: "Injection Cylinder Under
// Pressure !". Created when first shown, freed when hidden.

#include "interfaces/QKDeviceUi.h"

#include <QPointer>
#include <QWidget>

class TQKfoTovrAlarm : public QWidget
{
    Q_OBJECT

  public:
    static constexpr int ClientWidth = 805;
    static constexpr int ClientHeight = 141;

    explicit TQKfoTovrAlarm(QWidget* Owner = nullptr);
};

// The device's alarm forms, owned by the main window.
class TQKTovrAlarmForms : public TQKAlarmForms
{
  public:
    explicit TQKTovrAlarmForms(QWidget* Owner) : FOwner(Owner) {}
    ~TQKTovrAlarmForms() override;

    void ShowTovrAlarm() override;
    void HideTovrAlarm() override;
    TQKfoTovrAlarm* Form() const { return FForm; }

  private:
    QPointer<QWidget> FOwner;
    QPointer<TQKfoTovrAlarm> FForm;
};
