#include "calibration/QKfoCalibration.h"

#include "base/QKCommandGuard.h"
#include "channels/QKVolumeChannels.h"
#include "comp/QKCommandCodes.h"
#include "comp/QKDevCompMonitoring.h"
#include "core/QKFunctions.h"
#include "edits/QKDoubleEdit.h"
#include "samplers/QKFillingTarget.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr int EditWidth = 130;
} // namespace

TQKfoCalibration::TQKfoCalibration(TQKDevCompMonitoring& AChannel, TQKDevCompMonitoring& AOwner,
                                   const TQKCalibrationRow& ARow)
    : TQKfoControlling(AChannel), Row(ARow), Channel(&AChannel), Owner(&AOwner)
{
    SetHelpText(Row.Title);
    if (Row.Extra == TCalibrationExtra::RangeSelector)
        BuildRangeSelector();
    BuildRawLabels();
    BuildCoefficientEdits();
    buSendIt = AddButton(QStringLiteral("buSendIt"), Row.SendCaption);
    connect(buSendIt, &QPushButton::clicked, this, [this] { buSendItClick(); });
    BuildExtra();
    LeftLayout()->addStretch(1);

    RefreshCals();
    if (Row.EnabledAtCreation)
        BuEnabled(true);
    // Range and averaging are asked once the dialog is on the screen.
    if (Row.Extra == TCalibrationExtra::RangeSelector || Row.Extra == TCalibrationExtra::Averaging)
        PostDeferredStart();
}

TQKDoubleEdit* TQKfoCalibration::NewEdit(const QString& Name, const QString& Format, double Value)
{
    auto* E = new TQKDoubleEdit(paLeft);
    E->setObjectName(Name);
    E->SetFormat(Format);
    E->SetAsDouble(Value);
    E->setFixedWidth(EditWidth);
    return E;
}

QWidget* TQKfoCalibration::EditLine(const QString& Caption, TQKDoubleEdit* Edit, QWidget* Extra)
{
    auto* Line = new QWidget(paLeft);
    auto* L = new QHBoxLayout(Line);
    L->setContentsMargins(0, 0, 0, 0);
    auto* Cap = new QLabel(Caption, Line);
    Cap->setObjectName(Edit->objectName() + QStringLiteral("Caption"));
    L->addWidget(Cap, 1);
    Edit->setParent(Line);
    L->addWidget(Edit);
    if (Extra) {
        Extra->setParent(Line);
        L->addWidget(Extra);
    }
    LeftLayout()->addWidget(Line);
    return Line;
}

void TQKfoCalibration::BuildRawLabels()
{
    for (size_t I = 0; I < Row.RawCaptions.size(); ++I)
        AddValueLabel(QStringLiteral("laRaw%1").arg(I + 1), Row.RawCaptions[I]);
    if (QLayoutItem* First = LeftLayout()->itemAt(LeftLayout()->count() - int(Row.RawCaptions.size())))
        FRawLine = First->layout() ? nullptr : First->widget();
}

void TQKfoCalibration::BuildCoefficientEdits()
{
    for (int Index : Row.Coefficients) {
        if (Row.RangeCount > 0 && Index % 2 == 0) {
            // Each range's heading over its two coefficients.
            auto* Panel = new QWidget(paLeft);
            Panel->setObjectName(QStringLiteral("paMB%1").arg(Index / 2 + 1));
            auto* PL = new QVBoxLayout(Panel);
            PL->setContentsMargins(0, 4, 0, 0);
            PL->addWidget(new QLabel(QStringLiteral("Range %1").arg(Index / 2 + 1), Panel));
            LeftLayout()->addWidget(Panel);
            FRangePanels[Index / 2 + 1] = Panel;
        }
        const auto Caption = Row.EditCaptions.find(Index);
        TQKDoubleEdit* E = NewEdit(QStringLiteral("edCal%1").arg(Index), Row.Format, 0);
        E->setText(QStringLiteral("0E+0"));
        EditLine(Caption == Row.EditCaptions.end() ? QStringLiteral("Cal %1:").arg(Index) : Caption->second,
                 E);
        FEdits[Index] = E;
    }
}

TQKDoubleEdit* TQKfoCalibration::Edit(int Index) const
{
    const auto It = FEdits.find(Index);
    return It == FEdits.end() ? nullptr : It->second;
}

void TQKfoCalibration::RefreshCals()
{
    if (!Comp)
        return;
    for (const auto& [Index, E] : FEdits)
        E->SetAsDouble(Owner->Coefficients[size_t(Index)]);
    if (edAtmPress)
        edAtmPress->SetAsDouble(Owner->Coefficients[10]);
}

bool TQKfoCalibration::Connected(TEnableRule Rule, bool Enable) const
{
    return Rule == TEnableRule::Connected ? Enable && DeviceConnected() : Enable;
}

void TQKfoCalibration::Apply(QWidget* W, TEnableRule Rule, bool Enable) const
{
    if (W && Rule != TEnableRule::Untouched)
        W->setEnabled(Connected(Rule, Enable));
}

void TQKfoCalibration::EnableCommandControls(bool Enable)
{
    FLastEnable = Enable;
    Apply(buSendIt, Row.SendRule, Enable);
    Apply(Button1, Row.SendRule, Enable);
    for (const auto& [Index, E] : FEdits)
        Apply(E, Row.EditRule, Enable);
    switch (Row.Extra) {
    case TCalibrationExtra::Filling:
        if (auto* F = dynamic_cast<TQKFillingTarget*>(Channel))
            F->RepaintButtons();
        FillingButtons(Enable);
        break;
    case TCalibrationExtra::RangeSelector:
        Apply(rgMBEinstellung, TEnableRule::Connected, Enable);
        break;
    case TCalibrationExtra::AirSaturation:
        Apply(buSendAtmPressure, TEnableRule::Enable, Enable);
        // The calibrate button follows the points taken.
        if (buExtra)
            buExtra->setEnabled(Enable && Points[1].Set);
        break;
    default:
        Apply(buExtra, Row.ExtraRule, Enable);
        break;
    }
}

void TQKfoCalibration::ChangeKK(int Index, TQKDoubleEdit* E)
{
    if (!Comp || !E)
        return;
    const float Typed = float(E->AsDouble());
    float Stored = Typed;
    if (DeviceConnected()) {
        QByteArray Args(1, char(Index));
        Args += SingleToBE(Typed);
        if (SendCommand(Owner->CommandPayload(cmdSetCoefficient, Args)) != 1)
            return;
        const QByteArray Reply = LastReply();
        // A reply without the echo stores nothing rather than a zero.
        if (Reply.size() < CoefReplySize)
            return;
        Stored = GetSingleBE(Reply, CoefValuePos);
    }
    Changed = true;
    Owner->Coefficients[size_t(Index)] = Stored;
    E->SetAsDouble(Stored);
}

void TQKfoCalibration::SendChanged(const std::vector<int>& Indices)
{
    for (int Index : Indices)
        if (TQKDoubleEdit* E = Edit(Index); E && E->AsDouble() != double(Owner->Coefficients[size_t(Index)]))
            ChangeKK(Index, E);
}

void TQKfoCalibration::buSendItClick()
{
    if (!Comp)
        return;
    Changed = false;
    {
        TQKCommandGuard Guard(*this);
        SendChanged(Row.Coefficients);
        if (Row.Extra == TCalibrationExtra::ResetVolume || Row.Type == 107)
            if (auto* V = dynamic_cast<TQKVolumeChannel*>(Channel))
                V->ApplyVolumeSettings();
        if (Row.Extra == TCalibrationExtra::Averaging)
            ChangeMesszyklus();
    }
    if (Owner != Channel && Changed) {
        // The computed channel's sensor changed: it announces the change.
        Owner->NotifyConfigurationChanged();
        return;
    }
    NotifyIfChanged();
}
