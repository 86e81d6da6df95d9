// The calibration dialogs that compute coefficients from readings: the
// saturation buttons, the pH three-point calibration, the two-point oxygen
// calibration and the calibration points of the air-saturation sensor.

#include "calibration/QKfoCalibration.h"

#include "base/QKCommandGuard.h"
#include "calibration/QKCalibrationMath.h"
#include "channels/QKElectrodeChannels.h"
#include "channels/QKOxygenSensors.h"
#include "core/QKFunctions.h"
#include "edits/QKDoubleEdit.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
const QString PointFormat = QStringLiteral("0.###");
const QString PercentFormat = QStringLiteral("0.##");
const QString NoPoint = QStringLiteral("-");
const QString NoSlope =
    QStringLiteral("No calibration can be computed from these values (the slope would be zero "
                   "or infinite). The coefficients keep their values.");
const QString EmptyField = QStringLiteral("Please enter a number in every field of the calibration.");
constexpr int PointButtonWidth = 30;

template <size_t N> std::array<double, N> StoredCoefficients(const TQKDevCompMonitoring& C)
{
    std::array<double, N> R{};
    for (size_t I = 0; I < N; ++I)
        R[I] = C.Coefficients[I];
    return R;
}
} // namespace

// ---------------- layout ----------------

void TQKfoCalibration::BuildPhBlock()
{
    edTemp = NewEdit(QStringLiteral("edTemp"), PointFormat, 0);
    EditLine(QStringLiteral("Temperature [°C]:"), edTemp);
    auto* Grid = new QGridLayout;
    Grid->addWidget(new QLabel(QStringLiteral("pH"), paLeft), 0, 1);
    Grid->addWidget(new QLabel(QStringLiteral("U [V]"), paLeft), 0, 2);
    for (int I = 0; I < 3; ++I) {
        Grid->addWidget(new QLabel(QStringLiteral("# %1:").arg(I + 1), paLeft), I + 1, 0);
        edPH[size_t(I)] = NewEdit(QStringLiteral("edPH%1").arg(I + 1), PointFormat, 0);
        edU[size_t(I)] = NewEdit(QStringLiteral("edU%1").arg(I + 1), PointFormat, 0);
        edPH[size_t(I)]->setFixedWidth(70);
        edU[size_t(I)]->setFixedWidth(70);
        buGetU[size_t(I)] = new QPushButton(QStringLiteral("<-"), paLeft);
        buGetU[size_t(I)]->setObjectName(QStringLiteral("buGetU%1").arg(I + 1));
        connect(buGetU[size_t(I)], &QPushButton::clicked, this, [this, I] { buGetUClick(I); });
        Grid->addWidget(edPH[size_t(I)], I + 1, 1);
        Grid->addWidget(edU[size_t(I)], I + 1, 2);
        Grid->addWidget(buGetU[size_t(I)], I + 1, 3);
    }
    LeftLayout()->addLayout(Grid);
    buExtra = AddButton(QStringLiteral("buCalibrate"), Row.ExtraCaption);
    connect(buExtra, &QPushButton::clicked, this, [this] { buCalibrateClick(); });
}

void TQKfoCalibration::BuildTwoPointBlock()
{
    AddCaption(QStringLiteral("Oxygen [%Sat]"));
    for (int I = 0; I < 2; ++I) {
        edU[size_t(I)] = NewEdit(QStringLiteral("edU%1").arg(I + 1), PercentFormat, 0);
        buGetU[size_t(I)] = new QPushButton(QStringLiteral("<-"));
        buGetU[size_t(I)]->setObjectName(QStringLiteral("buGetU%1").arg(I + 1));
        connect(buGetU[size_t(I)], &QPushButton::clicked, this, [this, I] { buGetUClick(I); });
        EditLine(I == 0 ? QStringLiteral("0 % - oxygen water :") : QStringLiteral("100 % - oxygen water :"),
                 edU[size_t(I)], buGetU[size_t(I)]);
    }
    edTemp = NewEdit(QStringLiteral("edTemp"), PointFormat, 1013.25);
    EditLine(QStringLiteral("atmospheric pressure [hPa]:"), edTemp);
    buExtra = AddButton(QStringLiteral("buCalibrate"), Row.ExtraCaption);
    connect(buExtra, &QPushButton::clicked, this, [this] { buCalibrateClick(); });
}

void TQKfoCalibration::BuildAirSaturationBlock()
{
    edAtmPress = NewEdit(QStringLiteral("edAtmPress"), PointFormat, 0);
    EditLine(QStringLiteral("atmospheric pressure [hPa]:"), edAtmPress);
    buSendAtmPressure = AddButton(QStringLiteral("buSendAtmPressure"), Row.SendCaption);
    connect(buSendAtmPressure, &QPushButton::clicked, this, [this] { buSendAtmPressureClick(); });

    auto* Grid = new QGridLayout;
    Grid->addWidget(new QLabel(QStringLiteral("Nominal [%a.s.]"), paLeft), 0, 0);
    Grid->addWidget(new QLabel(QStringLiteral("Actual [%a.s.]"), paLeft), 0, 1);
    ed0Proz = NewEdit(QStringLiteral("ed0Proz"), PercentFormat, 0);
    ed100Proz = NewEdit(QStringLiteral("ed100Proz"), PercentFormat, 0);
    ed100Proz->SetAsDoubleRed(100);
    for (int I = 0; I < 2; ++I) {
        TQKDoubleEdit* Nominal = I == 0 ? ed0Proz : ed100Proz;
        Nominal->setFixedWidth(70);
        laAkt[size_t(I)] = new QLabel(NoPoint, paLeft);
        laAkt[size_t(I)]->setObjectName(QStringLiteral("laAkt%1").arg(I + 1));
        buGetU[size_t(I)] = new QPushButton(QStringLiteral("<-"), paLeft);
        buGetU[size_t(I)]->setObjectName(QStringLiteral("buGetU%1").arg(I + 1));
        buClearU[size_t(I)] = new QPushButton(QStringLiteral("X"), paLeft);
        buClearU[size_t(I)]->setObjectName(QStringLiteral("buClearU%1").arg(I + 1));
        // Narrow as their one or two signs: a push button's usual width
        // would squeeze the captions above the point columns.
        buGetU[size_t(I)]->setFixedWidth(PointButtonWidth);
        buClearU[size_t(I)]->setFixedWidth(PointButtonWidth);
        connect(buGetU[size_t(I)], &QPushButton::clicked, this, [this, I] { buGetUClick(I); });
        connect(buClearU[size_t(I)], &QPushButton::clicked, this, [this, I] { buClearUClick(I); });
        Grid->addWidget(Nominal, I + 1, 0);
        Grid->addWidget(laAkt[size_t(I)], I + 1, 1);
        Grid->addWidget(buGetU[size_t(I)], I + 1, 2);
        Grid->addWidget(buClearU[size_t(I)], I + 1, 3);
    }
    LeftLayout()->addLayout(Grid);
    buExtra = AddButton(QStringLiteral("buCalibrate"), Row.ExtraCaption);
    connect(buExtra, &QPushButton::clicked, this, [this] { buCalibrateClick(); });
    UpdateCalibrateButton();
}

// ---------------- readings ----------------

void TQKfoCalibration::buGetUClick(int Point)
{
    if (!Comp || Point < 0 || Point > 2)
        return;
    if (auto* Ph = dynamic_cast<TQK141*>(Channel)) {
        edU[size_t(Point)]->SetAsDoubleRed(Ph->GetElectrodeVoltage());
    } else if (auto* Sensor164 = dynamic_cast<TQK164*>(Channel); Sensor164 && Point < 2) {
        TOxygenCalPoint P;
        Sensor164->GetCalibrationPoint(P);
        Points[size_t(Point)] = {P.Pressure, P.S, P.T, true};
        laAkt[size_t(Point)]->setText(FormatFloatDot(PercentFormat, P.Value));
        UpdateCalibrateButton();
    } else if (auto* Sensor = dynamic_cast<TQKOxygenSensor*>(Channel); Sensor && Point < 2) {
        edU[size_t(Point)]->SetAsDoubleRed(Sensor->GetCursorValue());
    }
}

void TQKfoCalibration::ClearPoint(int Point)
{
    Points[size_t(Point)] = TPoint{};
    laAkt[size_t(Point)]->setText(NoPoint);
}

void TQKfoCalibration::buClearUClick(int Point)
{
    if (Point < 0 || Point > 1 || !laAkt[size_t(Point)])
        return;
    ClearPoint(Point);
    UpdateCalibrateButton();
}

void TQKfoCalibration::UpdateCalibrateButton()
{
    if (Row.Extra != TCalibrationExtra::AirSaturation || !buExtra)
        return;
    buExtra->setEnabled(Points[1].Set && !SequenceRunning());
    if (Points[0].Set && Points[1].Set)
        buExtra->setText(QStringLiteral("Twopoint-Calibration"));
    else if (Points[1].Set)
        buExtra->setText(QStringLiteral("Onepoint-Calibration"));
    else if (!Points[0].Set)
        buExtra->setText(QStringLiteral("Calibration"));
}

// ---------------- computations ----------------

void TQKfoCalibration::buCalibrateClick()
{
    // The button may stay enabled while a command runs: a second click waits.
    if (!Comp || SequenceRunning())
        return;
    Changed = false;
    {
        TQKCommandGuard Guard(*this);
        if (Row.Extra == TCalibrationExtra::PhThreePoint)
            CalibratePh();
        else if (Row.Extra == TCalibrationExtra::TwoPointOxygen)
            CalibrateTwoPoints();
        else if (Row.Extra == TCalibrationExtra::AirSaturation)
            CalibrateAirSaturation();
    }
    if (Row.Extra == TCalibrationExtra::AirSaturation)
        UpdateCalibrateButton();
    NotifyIfChanged();
}

void TQKfoCalibration::Saturate()
{
    auto* Sensor = dynamic_cast<TQKSensorChannel*>(Channel);
    if (!Sensor)
        return;
    const double Raw = Sensor->GetCurrentRaw();
    std::optional<double> Value;
    int Index = 1;
    if (Row.Type == 112) {
        Value = Saturation112(Channel->Coefficients[0], Raw);
    } else if (auto* S113 = dynamic_cast<TQK113*>(Channel)) {
        Index = 8;
        Value = Saturation113(StoredCoefficients<9>(*Channel), Raw, S113->GetCurrentTemperature());
    } else if (auto* S114 = dynamic_cast<TQK114*>(Channel)) {
        Index = 3;
        Value = Saturation114(StoredCoefficients<4>(*Channel), Raw, S114->GetCurrentTemperature());
        if (!Value)
            ShowOperatorMessage(NoSlope);
    }
    TQKDoubleEdit* E = Edit(Index);
    if (!Value || !E)
        return;
    E->SetAsDouble(float(*Value));
    if (E->AsDouble() != double(Channel->Coefficients[size_t(Index)]))
        ChangeKK(Index, E);
}

void TQKfoCalibration::CalibratePh()
{
    std::vector<TQKDoubleEdit*> Block = {edTemp};
    Block.insert(Block.end(), edPH.begin(), edPH.end());
    Block.insert(Block.end(), edU.begin(), edU.end());
    for (TQKDoubleEdit* E : Block)
        if (!E->TextIsNumber()) {
            ShowOperatorMessage(EmptyField);
            return;
        }
    const double T = edTemp->AsDouble();
    std::array<double, 3> Ph{}, U{};
    for (size_t I = 0; I < 3; ++I) {
        Ph[I] = edPH[I]->AsDouble();
        U[I] = edU[I]->AsDouble();
    }
    const std::optional<TPhRegression> R = PhRegression(Ph, U);
    if (!R) {
        ShowOperatorMessage(NoSlope);
        return;
    }
    Intercept = R->Intercept;
    Slope = R->Slope;
    Edit(2)->SetAsDouble(Intercept);
    Edit(3)->SetAsDouble(PhSlopeCoefficient(Slope, T));
    SendChanged({2, 3});
    // Back to the normal colour.
    for (TQKDoubleEdit* E : Block)
        E->SetAsDouble(E->AsDouble());
}

void TQKfoCalibration::CalibrateTwoPoints()
{
    auto* Sensor = dynamic_cast<TQKOxygenSensor*>(Channel);
    if (!Sensor)
        return;
    // From what the edits hold now: the operator may have corrected them by hand.
    const std::optional<TTwoPointResult> R =
        TwoPointOxygen(edU[0]->AsDouble(), edU[1]->AsDouble(), Sensor->GetSensorTemperature(),
                       edTemp->AsDouble(), Edit(10)->AsDouble(), Edit(11)->AsDouble());
    if (R) {
        Edit(10)->SetAsDouble(R->C10);
        Edit(11)->SetAsDouble(R->C11);
    }
    SendChanged({10, 11});
    for (TQKDoubleEdit* E : {edTemp, edU[0], edU[1]})
        E->SetAsDouble(E->AsDouble());
}

void TQKfoCalibration::CalibrateAirSaturation()
{
    const auto Coef = [this](int I) { return double(Channel->Coefficients[size_t(I)]); };
    const auto AsPoint = [](const TPoint& P, double Nominal) {
        return TAirSatPoint{P.Pressure, P.Signal, P.Temperature, Nominal};
    };
    const TAirSatPoint P2 = AsPoint(Points[1], ed100Proz->AsDouble());
    if (Points[1].Set && !Points[0].Set) {
        // Only the taken point: never the empty one.
        const std::optional<double> C8 = AirSatOnePoint(P2, Coef(6), Coef(7), Coef(9), Coef(10));
        if (!C8)
            ShowOperatorMessage(NoSlope);
        else {
            Edit(8)->SetAsDouble(*C8);
            SendChanged({8});
        }
    } else if (Points[0].Set && Points[1].Set) {
        const std::optional<TAirSatResult> R =
            AirSatTwoPoints(AsPoint(Points[0], ed0Proz->AsDouble()), P2, Coef(7), Coef(9), Coef(10));
        if (!R)
            ShowOperatorMessage(NoSlope);
        else {
            Edit(6)->SetAsDouble(R->C6);
            Edit(8)->SetAsDouble(R->C8);
            SendChanged({6, 8});
        }
    }
    for (TQKDoubleEdit* E : {edAtmPress, ed0Proz, ed100Proz})
        E->SetAsDouble(E->AsDouble());
    ClearPoint(0);
    ClearPoint(1);
}

void TQKfoCalibration::buSendAtmPressureClick()
{
    if (!Comp || !edAtmPress)
        return;
    Changed = false;
    {
        TQKCommandGuard Guard(*this);
        if (edAtmPress->AsDouble() != double(Channel->Coefficients[10]))
            ChangeKK(10, edAtmPress);
    }
    NotifyIfChanged();
}
