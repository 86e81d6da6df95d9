#pragma once
// The battery entry every device has (type 32767): a name box that turns into
// a battery symbol with up to five level bars once a level is known, the
// battery voltage in large digits and the unit "V". The device's battery
// estimation feeds it every sample; its dialog shows the runtime estimates.

#include "comp/QKDevCompControlling.h"
#include "files/QKBatteryEstimator.h"
#include "interfaces/QKBatteryDisplayIntf.h"

#include <QImage>
#include <optional>

class TQK32767 : public TQKDevCompControlling, public TQKBatteryDisplayIntf
{
  public:
    static constexpr quint16 Type = 32767;
    static constexpr double DefaultCapacity = 7500.0;
    static constexpr int DefaultWidth = 250;

    explicit TQK32767(TQKDeviceContext& Device);

    // --- what the device's battery estimation sets ---
    void SetAkkuValue(quint8 Value);
    void SetAkkuVisible(bool Value);
    void SetVoltage(const QString& Value);
    // One sample's display as the estimator gives it.
    void ShowDisplay(const TQKBatteryDisplay& D);
    // Session stop and recovery: the name and the voltage "0" again; the
    // symbol keeps its colour until the next level.
    void ResetDisplay();
    // How the device reaches the two above.
    void ShowBatteryDisplay(const TQKBatteryDisplay& D) override { ShowDisplay(D); }
    void ClearBatteryDisplay() override { ResetDisplay(); }
    // The low-battery check of the sample processing: true when the voltage
    // falls to or below Limit, and also at the first voltage after creation
    // or ResetDisplay when it already lies there. Keeps the voltage for the
    // next call.
    bool LowBatteryAlarmDue(double Voltage, bool DoAlarm, double Limit);

    // --- the dialog ---
    void CreateControllingForm() override;
    // The total current and the full and remaining runtime into the dialog.
    void RefreshRuntime();
    // The texts RefreshRuntime writes ("~ 48", "[hours]" ...).
    struct TRuntimeTexts
    {
        QString TotalCurrent, Full, FullUnit, Remaining, RemainingUnit;
    };
    TRuntimeTexts RuntimeTexts() const;

    // --- the row ---
    void SetCompWidth(int NewWidth) override;
    void Paint(QPainter& P) override;
    void DrawNameButton(QPainter& P, const QRect& Rect) override;
    void NameButtonDown(const TQKMouseEvent& E) override;
    void MouseUp(const TQKMouseEvent& E) override;
    void MouseEnter() override;
    void MouseLeave() override;

    // The symbol as drawn: recoloured from the untouched bitmap.
    const QImage& Symbol() const { return FSymbol; }
    // RGB of a level's symbol.
    static QRgb LevelColor(quint8 Level);

    bool AkkuVisible = false;
    quint8 AkkuValue = 0;
    QString Voltage;
    double Capacity = DefaultCapacity;
    QRect ValueRect;
    QRect UnitRect;

  private:
    void Recolor(QRgb Color);

    QImage FOriginal; // as loaded; every recolouring starts from it
    QImage FSymbol;
    std::optional<double> FPrevVoltage;
};
