#pragma once
// A number edit bounded by Min and Max (the sampler settings). The number is
// clamped when it is read and when the edit is left, so a value can be typed
// digit by digit even when its first digits lie outside the bounds.

#include "edits/QKDoubleEdit.h"

class TQKTovrEdit : public TQKDoubleEdit
{
    Q_OBJECT

  public:
    explicit TQKTovrEdit(QWidget* Parent = nullptr);

    double Min() const { return FMin; }
    double Max() const { return FMax; }
    // Writing a bound clamps and redisplays the number.
    void SetMin(double V);
    void SetMax(double V);

  protected:
    double Bounded(double V) const override;
    void Exited() override;
    bool EnterMovesOn() const override { return true; }

  private:
    double FMin = 0;
    double FMax = 9.0;
};
