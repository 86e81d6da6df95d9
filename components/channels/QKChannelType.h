#pragma once
// What the measured and computed channel types share on top of the channel
// base: their defaults from the type table, the configuration queries in the
// order the file formats rely on, appending a sample, storing a value that is
// never NaN, and the dialog refresh at the end of a sample. Adds no virtual
// operation.

#include "channels/QKChannelTypes.h"
#include "comp/QKDevCompMonitoring.h"
#include "formulas/QKChannelMath.h"

#include <cmath>

class TQKComponentForm;
class TQKComponentDevice;

class TQKChannelType : public TQKDevCompMonitoring
{
  public:
    TQKChannelType(TQKDeviceContext& Device, quint16 Type);

    // The value of a channel's sample, empty when the channel is missing or
    // has no such sample (a computed channel then stores 0). Inline, so the
    // optional stays in registers: every computed value reads its inputs.
    static TChannelInput InputValue(const TQKDevCompMonitoring* Channel, int Sample)
    {
        const TMessData* D = Input(Channel, Sample);
        return D ? TChannelInput(D->Value) : std::nullopt;
    }
    // Raw1 of a channel's sample, empty likewise.
    static std::optional<quint32> InputRaw1(const TQKDevCompMonitoring* Channel, int Sample)
    {
        const TMessData* D = Input(Channel, Sample);
        return D ? std::optional<quint32>(D->Raw1) : std::nullopt;
    }

    const TChannelTypeInfo& Info;

  protected:
    // The information query through SendAndRecord, not decoded; the reply is
    // then in the device's LastReply.
    bool SendInfoQuery();
    // Coefficients 0 .. count - 1: a failed index is skipped (construction).
    void ReadAllCoefficients();
    // A requery: the information query, then the coefficients stopping at the
    // first failure; the result is that of the last query sent.
    bool RequeryInfoAndCoefficients();
    // The coefficients as the formulas take them.
    TCoefficients Coefs() const { return TCoefficients(Coefficients.data(), Coefficients.size()); }
    bool ValidSample(int Sample) const { return Sample >= 1 && Sample < RecordEnd(); }
    // A measurement of the sample (not a gap) that Calibrate may overwrite.
    bool MeasuredSample(int Sample) const { return ValidSample(Sample) && !Record(Sample).Gap; }
    // The record of such a measurement, or null: looked up once for the
    // reading and the storing of its value.
    TMessData* MeasuredRecord(int Sample)
    {
        if (!ValidSample(Sample))
            return nullptr;
        TMessData& D = Record(Sample);
        return D.Gap ? nullptr : &D;
    }
    // A value as it is stored: a non-finite value as 0.
    static double Stored(double V) { return std::isfinite(V) ? V : 0.0; }
    // Value of a sample, stored as Stored gives it.
    void StoreValue(int Sample, double V)
    {
        if (ValidSample(Sample))
            Record(Sample).Value = Stored(V);
    }
    // The end of every DecodeData: show the sample, refresh an open dialog.
    void FinishSample();
    bool RefreshWanted() const { return Device.ControllingMode() && Selected; }
    // The open dialog's label interface, or null.
    TQKComponentForm* Form() const;
    void SetFormLabel(const QString& Name, const QString& Text) const;
    // Another channel's value at the cursor in that channel's own format.
    QString CursorValueText(const TQKDevCompMonitoring* Channel) const;
    TQKComponentDevice* Extras() const;

  private:
    mutable TQKComponentDevice* FExtras = nullptr;

    static const TMessData* Input(const TQKDevCompMonitoring* Channel, int Sample)
    {
        const TMessData* D = Channel ? Channel->RecordBelowEnd(Sample) : nullptr;
        return D && !D->Gap ? D : nullptr;
    }
};
