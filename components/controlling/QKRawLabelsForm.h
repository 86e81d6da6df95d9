#pragma once
// What the channel types of the oxygen, pH, fluorometer, attitude and
// conductivity 171 kinds write into their open controlling dialog: the raw
// labels laRaw1 .. laRaw6, the panel of the measuring range, and the range the
// instrument reported. A dialog implements it beside TQKForm.

#include <QString>

class TQKRawLabelsForm
{
  public:
    virtual ~TQKRawLabelsForm() = default;
    // Label laRaw<Index>, Index from 1.
    virtual void SetRawLabel(int Index, const QString& Text) = 0;
    // Moves laRaw1 and laBez1 onto the panel paMB<Panel> of a range.
    virtual void MoveRangeLabels(int Panel) {}
    // The range the instrument reports after a range change (the dialog's
    // range selection shows it).
    virtual void ShowInstrumentRange(int Range) {}
};
