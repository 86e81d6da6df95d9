#pragma once
// The injection sampler's programmes with one pressure: depth programming
// 159 (the injection pressure) and motion dependent programming 161 (the
// pressure interval). One dialog; the variants differ in texts and address.

#include "samplers/QKfoTovrProgram.h"

class TQK159;
class TQK161;
class TQKDoubleEdit;

struct TTovrPressureVariant
{
    const char* Title;
    const char* EditCaption;
    // The report's row and the export's line.
    const char* RowCaption;
};

class TQKfoTovrPressureProgram : public TQKfoTovrProgram
{
    Q_OBJECT

  public:
    static const TTovrPressureVariant Depth159;
    static const TTovrPressureVariant Motion161;

    // Value: the component's programme pressure (dbar).
    TQKfoTovrPressureProgram(TQKTovrProgram& AComp, const TTovrPressureVariant& Variant, float& Value);

    void edCal0Exit();
    void buSendItClick();
    bool ChangePressure();

    double MaxPressure = 0;
    TQKDoubleEdit* edCal0 = nullptr;

  protected:
    TMissionSchedule Schedule() const override;

  private:
    const TTovrPressureVariant& FVariant;
    float& FValue;
};

class TQKfo159Controlling : public TQKfoTovrPressureProgram
{
    Q_OBJECT

  public:
    explicit TQKfo159Controlling(TQK159& AComp);
};

class TQKfo161Controlling : public TQKfoTovrPressureProgram
{
    Q_OBJECT

  public:
    explicit TQKfo161Controlling(TQK161& AComp);
};
