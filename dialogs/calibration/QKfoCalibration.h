#pragma once
// The calibration dialog of a measured channel, built from its type's row:
// the raw labels, one edit per coefficient, the send button that writes the
// changed coefficients and stores what the instrument echoes, and the one
// extra of the type (reset, range, volume, filling, averaging, pH, oxygen).

#include "base/QKfoControlling.h"
#include "calibration/QKCalibrationTypes.h"
#include "programs/QKProgramStateForm.h"

#include <array>
#include <map>

class QButtonGroup;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class TQKDevCompMonitoring;
class TQKDoubleEdit;

class TQKfoCalibration : public TQKfoControlling, public TQKProgramStateForm
{
    Q_OBJECT

  public:
    // Channel: the dialog's component; Owner: whose coefficients are edited
    // (the channel itself but for the computed channel of a sensor).
    TQKfoCalibration(TQKDevCompMonitoring& Channel, TQKDevCompMonitoring& Owner,
                     const TQKCalibrationRow& Row);

    const TQKCalibrationRow& Row;
    TQKDevCompMonitoring* Channel = nullptr;
    TQKDevCompMonitoring* Owner = nullptr;

    // --- the common behaviour ---
    void RefreshCals() override;
    void buSendItClick();
    // Writes one coefficient: to the instrument when connected, else into
    // the opened file; the edit then shows what was stored.
    void ChangeKK(int Index, TQKDoubleEdit* Edit);
    TQKDoubleEdit* Edit(int Index) const;

    // --- the extras ---
    void buResetClick();
    void buResetVolumeClick();
    void rgMBEinstellungClick(int Item);
    void SetrgMBEinstelungsIndex();
    void GetMesszyklus() override;
    void ChangeMesszyklus();
    void buFillSamplerClick();
    void buEmptySamplerClick();
    void ChangeButtons() override;
    void buGetUClick(int Point);
    void buCalibrateClick();
    void buClearUClick(int Point);
    void buSendAtmPressureClick();
    void UpdateCalibrateButton();

    // --- TQKRawLabelsForm ---
    void MoveRangeLabels(int Panel) override;
    void ShowInstrumentRange(int Range) override;

    // The controls, by their names in the dialog.
    QPushButton* buSendIt = nullptr;
    QPushButton* buExtra = nullptr; // buReset, buResetVolume, buFillSampler, buCalibrate
    QPushButton* buEmptySampler = nullptr;
    QPushButton* Button1 = nullptr; // the second send button of the velocity dialog
    QGroupBox* rgMBEinstellung = nullptr;
    QButtonGroup* RangeButtons = nullptr;
    TQKDoubleEdit* edMesszyklus = nullptr;
    TQKDoubleEdit* edTemp = nullptr; // pH temperature; air pressure of the two-point oxygen
    std::array<TQKDoubleEdit*, 3> edPH{};
    std::array<TQKDoubleEdit*, 3> edU{};
    std::array<QPushButton*, 3> buGetU{};
    std::array<QPushButton*, 2> buClearU{};
    TQKDoubleEdit* edAtmPress = nullptr;
    QPushButton* buSendAtmPressure = nullptr;
    TQKDoubleEdit* ed0Proz = nullptr;
    TQKDoubleEdit* ed100Proz = nullptr;
    std::array<QLabel*, 2> laAkt{};

    // The range last confirmed by the instrument (or last requested).
    quint8 CurrentRange = 0;
    // The calibration points of the air-saturation dialog.
    struct TPoint
    {
        double Pressure = 0, Signal = 0, Temperature = 0;
        bool Set = false;
    };
    std::array<TPoint, 2> Points{};
    // The pH regression's last result.
    double Intercept = 0, Slope = 0;

  protected:
    void EnableCommandControls(bool Enable) override;
    void Start() override;

  private:
    void BuildRawLabels();
    void BuildCoefficientEdits();
    void BuildExtra();
    void BuildRangeSelector();
    void BuildPhBlock();
    void BuildTwoPointBlock();
    void BuildAirSaturationBlock();
    QWidget* EditLine(const QString& Caption, TQKDoubleEdit* Edit, QWidget* Extra = nullptr);
    TQKDoubleEdit* NewEdit(const QString& Name, const QString& Format, double Value);
    bool Connected(TEnableRule Rule, bool Enable) const;
    void Apply(QWidget* W, TEnableRule Rule, bool Enable) const;
    // Sends the changed edits of the given indices.
    void SendChanged(const std::vector<int>& Indices);
    void ShowRange(quint8 Range);
    int ItemOfRange(quint8 Range) const;
    void FillingButtons(bool Enable);
    bool ZeroFromInstrument(quint8 Code, int Index);
    void Saturate();
    void CalibratePh();
    void CalibrateTwoPoints();
    void CalibrateAirSaturation();
    void ClearPoint(int Point);

    std::map<int, TQKDoubleEdit*> FEdits;
    std::map<int, QWidget*> FRangePanels;
    QWidget* FRawLine = nullptr;
    bool FLastEnable = true;
};
