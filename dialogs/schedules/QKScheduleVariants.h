#pragma once
// What tells the programming dialogs of one family apart: rows of data that
// the family's one dialog reads.

#include <QString>
#include <QtGlobal>

// How the state label of a row reads for the trip position p.
enum TQKStateWords : quint8 {
    swNets,        // done (k < p), active (k = p), waiting (k > p)
    swNetsCapital, // the same with "Active"
    swBottles,     // closed (k <= p), open (k > p)
};

struct TRealTimeVariant
{
    quint16 Type;
    bool Bottles;
    // The last row is the end of the schedule: caption "End", no state word.
    bool EndRow;
    TQKStateWords States;
    // The caption of the last export line when EndRow.
    const char* EndExportCaption;
};

struct TPressureVariant
{
    quint16 Type;
    bool Bottles;
    bool EndRow;
    // "Load Schedule" follows the instrument-bound controls.
    bool LoadFollowsEnable;
    // The component's own program is switched from the dialog (166).
    bool ProgramSwitch;
    // The secondary unlocking mechanism with its pressure step.
    bool PressureStep;
    // Fits its table into the room left (169).
    bool FitTable;
};

struct TIntervalVariant
{
    quint16 Type;
    bool Bottles;
    // A last row that shows only its caption and state.
    bool StateOnlyRow;
    TQKStateWords States;
    quint16 HoursCap;
};

// Null for a type of another family.
const TRealTimeVariant* RealTimeVariant(quint16 Type);
const TPressureVariant* PressureVariant(quint16 Type);
const TIntervalVariant* IntervalVariant(quint16 Type);

// "Net 3", "Bottle 3".
QString RowCaption(bool Bottles, int Row);
// The state word of row k at trip position p.
QString StateWord(TQKStateWords Words, int Row, int Position);
