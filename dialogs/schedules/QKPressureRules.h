#pragma once
// The pressure programming dialogs' rules, with and without the secondary
// unlocking mechanism: the unlock pressure (parameter 0), one release
// pressure per row (1 .. N) and, with the mechanism, the pressure step
// (N + 1), each an IEEE single on the instrument.

#include "schedules/QKScheduleRules.h"
#include "schedules/QKScheduleVariants.h"

#include <vector>

class TQKPressureRules : public TQKScheduleRules
{
  public:
    TQKPressureRules(TQKDevComp& Comp, const TPressureVariant& Variant, int RowCount, const QString& Format,
                     double FullScale);

    const TPressureVariant& Variant;
    const int RowCount;
    // The display format of every pressure.
    const QString Format;
    const double StepMax;
    const double StepMin;
    // The mechanism is on, as last reported by the instrument.
    bool UnlockingActive = false;
    // Whether a state has been read since the dialog opened.
    bool UnlockingKnown = false;

    // Parameter I (0 unlock, 1 .. N rows, N + 1 step).
    double Value(int I) const { return FValues.at(I); }
    // False while the instrument's value of a parameter could not be read
    // and the operator has not given one.
    bool Known(int I) const { return FKnown.at(I); }
    void SetValue(int I, double V);
    // A value the operator typed.
    void SetTypedValue(int I, double V);
    int ParameterCount() const { return static_cast<int>(FValues.size()); }
    int StepIndex() const { return RowCount + 1; }

    // Reads every parameter (and the mechanism's state); a failed read
    // leaves that value as it was.
    void QueryAllPositions();
    // Unlock pressure > pressure 1 > ... > pressure N.
    bool Descending() const;
    // "Send to Instrument": refused when not descending or a value is
    // unknown; true when sent.
    bool SendChecked();
    bool SendToUU();
    // The step clamped to 1 % .. 100 % of the full scale; true when it changed.
    bool ClampStep();
    // "Activate"/"Deactivate": writes the step, then switches the mechanism.
    void ToggleUnlocking();

    QString Caption(int Row) const;
    QString State(int Row) const;
    QString Text(int I) const;

    // "Save Schedule": refused, and the operator told why, while the values
    // are no schedule: never read from the instrument, typed or loaded (the
    // edits' first zeros, as in an opened file), or one of them unread.
    bool MaySaveSchedule() const;
    // The named-schedule values in file order.
    std::vector<double> FileValues() const;
    void SetFileValues(const std::vector<double>& Values);
    int FileValueCount() const { return ParameterCount(); }

    QString ScheduleData(const QString& VarName, int RowNo) const override;
    QStringList ExportLines() const override;
    int ReportRows() const override { return RowCount + 1; }

  private:
    bool IsEndRow(int Row) const { return Variant.EndRow && Row == RowCount; }
    // The parameter of the I-th value in file order.
    int FileParameter(int I) const;
    bool WriteValue(int I);
    bool ReadValue(int I);
    // The value's name in the operator's messages.
    QString ValueName(int I) const;

    std::vector<double> FValues;
    std::vector<bool> FKnown;
    // Some value was read, typed or loaded.
    bool FGiven = false;
};

extern const QString NotDescendingText;
extern const QString NoScheduleText;
