#include "schedules/QKPressureRules.h"

#include "comp/QKBusyGuard.h"
#include "comp/QKCommandCodes.h"
#include "schedules/QKScheduleFile.h"
#include "schedules/QKScheduleText.h"

#include <algorithm>
#include <cmath>

const QString NotDescendingText = QStringLiteral("Pressures are not descending");
const QString NoScheduleText = QStringLiteral(
    "There is no schedule to save: these values were neither read from the instrument nor typed in.");

namespace {
constexpr int ValuePos = ReplyValuePos;
constexpr int SingleLength = 4;
constexpr int StatePos = ReplyArgPos;
constexpr quint8 UnlockingOn = 0x01;
// The step's lower limit: 1 % of the full scale.
constexpr double StepMinShare = 0.01;
const QString StateUnit = QStringLiteral("dbar    ");
} // namespace

TQKPressureRules::TQKPressureRules(TQKDevComp& Comp, const TPressureVariant& V, int Rows, const QString& F,
                                   double FullScale)
    : TQKScheduleRules(Comp), Variant(V), RowCount(std::max(0, Rows)), Format(F), StepMax(FullScale),
      StepMin(FullScale * StepMinShare), FValues(RowCount + (V.PressureStep ? 2 : 1), 0.0),
      FKnown(FValues.size(), !Connected())
{
}

void TQKPressureRules::SetValue(int I, double V)
{
    FValues.at(I) = std::isfinite(V) ? V : 0.0;
    FKnown.at(I) = true;
}

void TQKPressureRules::SetTypedValue(int I, double V)
{
    SetValue(I, V);
    FGiven = true;
}

bool TQKPressureRules::ReadValue(int I)
{
    if (!ReadParameter(quint8(I)) || Device().LastReply().size() < ValuePos + SingleLength - 1)
        return false;
    SetValue(I, GetSingleBE(Device().LastReply(), ValuePos));
    FGiven = true;
    return true;
}

QString TQKPressureRules::ValueName(int I) const
{
    return I == 0             ? QStringLiteral("The unlock pressure")
           : I == StepIndex() ? QStringLiteral("The pressure step")
                              : Caption(I).trimmed();
}

bool TQKPressureRules::MaySaveSchedule() const
{
    if (!FGiven) {
        Error(NoScheduleText);
        return false;
    }
    for (int I = 0; I < ParameterCount(); ++I) {
        if (!FKnown[I]) {
            Error(ValueName(I) +
                  QStringLiteral(" could not be read from the instrument, so the schedule is not "
                                 "saved. Open the dialog again to read it anew."));
            return false;
        }
    }
    return true;
}

void TQKPressureRules::QueryAllPositions()
{
    TQKBusyGuard Sequence(Device());
    for (int I = 0; I < ParameterCount(); ++I)
        ReadValue(I);
    if (!Variant.PressureStep)
        return;
    if (Device().SendCommand(Comp.CommandPayload(cmdGetState)) == 1 &&
        Device().LastReply().size() >= StatePos) {
        UnlockingActive = (GetByte(Device().LastReply(), StatePos) & UnlockingOn) != 0;
        UnlockingKnown = true;
    }
}

bool TQKPressureRules::Descending() const
{
    double B = FValues[0];
    for (int K = 1; K <= RowCount; ++K) {
        if (!(B > FValues[K]))
            return false;
        B = FValues[K];
    }
    return RowCount > 0;
}

bool TQKPressureRules::SendChecked()
{
    if (!Descending()) {
        Error(NotDescendingText);
        return false;
    }
    for (int I = 0; I < ParameterCount(); ++I) {
        if (!FKnown[I]) {
            RefuseUnread(ValueName(I));
            return false;
        }
    }
    return SendToUU();
}

bool TQKPressureRules::WriteValue(int I)
{
    const float V = static_cast<float>(FValues[I]);
    if (!WriteParameter(quint8(I), SingleToBE(V)))
        return false;
    // The instrument echoes the value as it stores it.
    if (Device().LastReply().size() >= ValuePos + SingleLength - 1)
        FValues[I] = GetSingleBE(Device().LastReply(), ValuePos);
    return true;
}

bool TQKPressureRules::SendToUU()
{
    TQKBusyGuard Sequence(Device());
    if (Variant.PressureStep)
        ClampStep();
    bool Failed = false;
    for (int I = 0; I < ParameterCount(); ++I)
        Failed = !WriteValue(I) || Failed;
    if (!Failed)
        Information(ProgrammingSucceededText);
    return !Failed;
}

bool TQKPressureRules::ClampStep()
{
    if (!Variant.PressureStep)
        return false;
    double& Step = FValues[StepIndex()];
    const double Clamped = Step < StepMin ? StepMin : (Step > StepMax ? StepMax : Step);
    if (Clamped == Step)
        return false;
    Step = Clamped;
    return true;
}

void TQKPressureRules::ToggleUnlocking()
{
    if (!Variant.PressureStep)
        return;
    TQKBusyGuard Sequence(Device());
    ClampStep();
    WriteValue(StepIndex());
    const char On = UnlockingActive ? 0 : 1;
    if (Device().SendCommand(Comp.CommandPayload(cmdSetState, QByteArray(1, On))) == 1 &&
        Device().LastReply().size() >= StatePos) {
        UnlockingActive = (GetByte(Device().LastReply(), StatePos) & UnlockingOn) != 0;
        UnlockingKnown = true;
    }
}

QString TQKPressureRules::Caption(int Row) const
{
    return IsEndRow(Row) ? QStringLiteral("End ") : RowCaption(Variant.Bottles, Row);
}

QString TQKPressureRules::State(int Row) const
{
    if (IsEndRow(Row))
        return QStringLiteral("dbar");
    return StateUnit + StateWord(Variant.Bottles ? swBottles : swNets, Row, TripPosition());
}

QString TQKPressureRules::Text(int I) const
{
    return FKnown.at(I) ? FormatFloatDot(Format, FValues.at(I)) : QString();
}

int TQKPressureRules::FileParameter(int I) const
{
    if (!Variant.PressureStep || I == 0)
        return I;
    // With the mechanism the step follows the unlock pressure in the file.
    return I == 1 ? StepIndex() : I - 1;
}

std::vector<double> TQKPressureRules::FileValues() const
{
    std::vector<double> R;
    for (int I = 0; I < ParameterCount(); ++I)
        R.push_back(FValues[FileParameter(I)]);
    return R;
}

void TQKPressureRules::SetFileValues(const std::vector<double>& Values)
{
    for (int I = 0; I < ParameterCount() && I < static_cast<int>(Values.size()); ++I)
        SetValue(FileParameter(I), Values[I]);
    FGiven = FGiven || !Values.empty();
}

QString TQKPressureRules::ScheduleData(const QString& VarName, int RowNo) const
{
    if (VarName == QLatin1String("Head1"))
        return QStringLiteral("No.");
    if (VarName == QLatin1String("Head2"))
        return QStringLiteral("Pressure [dbar]");
    if (VarName == QLatin1String("CompName"))
        return QStringLiteral("Pressure Programming");
    if (RowNo < 0 || RowNo > RowCount)
        return QString();
    if (VarName == QLatin1String("Data1"))
        return RowNo == 0 ? QStringLiteral("Unlock Pressure") : Caption(RowNo).trimmed();
    if (VarName == QLatin1String("Data2"))
        return FKnown[RowNo] ? Text(RowNo) : NotReadText;
    return QString();
}

QStringList TQKPressureRules::ExportLines() const
{
    QStringList L{ExportHeader(QStringLiteral("Pressure Programming")),
                  QStringLiteral("No.\tPressure [dbar]"),
                  QStringLiteral("Unlock Pressure \t") + (FKnown[0] ? Text(0) : NotReadText)};
    for (int K = 1; K <= RowCount; ++K)
        L << Caption(K) + QLatin1Char('\t') + (FKnown[K] ? Text(K) : NotReadText);
    return L;
}
