#pragma once
// A channel's options: colour, line, value window, alarm limits, averaging,
// Y-axis range and decimals. It stores nothing itself: the live settings go
// back through their callbacks at once (and return to their first values on
// Cancel), the others on OK when changed.

#include "interfaces/QKOptionsFormIntf.h"

#include <QDialog>
#include <QImage>

class QCheckBox;
class QComboBox;
class QFrame;
class QLineEdit;
class TQKColorSelect;
class TQKDoubleEdit;

class TQKfoOptions : public QDialog, public TQKOptionsFormIntf
{
    Q_OBJECT

  public:
    static constexpr int ClientWidth = 392;
    static constexpr int ClientHeight = 510;
    static constexpr int MaxPenWidth = 10;
    static constexpr int MinFilterRange = 2;

    TQKfoOptions(const TQKOptionsValues& Values, const TQKOptionsCallbacks& Callbacks,
                 QWidget* Owner = nullptr);

    // --- TQKOptionsFormIntf ---
    void SetCaption(const QString& Caption) override { setWindowTitle(Caption); }
    void SetColorStrip(TColor Color) override;
    void Exec() override;

    // --- handlers ---
    void ColorChanged(const QColor& Color);
    void DecimalsChanged(int Index);
    void SetDecimalsToDefault();
    void SetYAxisToDefault();
    void YMaxExit();
    void YMinExit();
    void FilterRangeExit();
    void OkClicked();
    // Cancel: every live setting back to its first value.
    void RestoreLiveSettings();

    // The controls, for tests.
    QCheckBox* cbLineVisible = nullptr;
    QCheckBox* cbInverted = nullptr;
    QCheckBox* cbVWVisible = nullptr;
    QComboBox* cbPenWidth = nullptr;
    QCheckBox* cbDoAlarmMax = nullptr;
    TQKDoubleEdit* edAlarmMax = nullptr;
    QCheckBox* cbDoAlarmMin = nullptr;
    TQKDoubleEdit* edAlarmMin = nullptr;
    QCheckBox* cbFilter1OnOff = nullptr;
    TQKDoubleEdit* edFilter1Range = nullptr;
    TQKDoubleEdit* edYMax = nullptr;
    TQKDoubleEdit* edYMin = nullptr;
    QComboBox* cbNachkommaStellen = nullptr;
    TQKColorSelect* QKColorSelect1 = nullptr;

  private:
    void BuildControls();
    void SetEditFormats(int Decimals);

    TQKOptionsValues FInitial;
    TQKOptionsCallbacks FCallbacks;
    QFrame* paGraphColor = nullptr;
    QImage FSpectrum;
};
