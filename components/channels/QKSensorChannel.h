#pragma once
// A measured channel of the instrument with one or two 16-bit raw words per
// sample at its learnt positions.

#include "channels/QKLinkedChannel.h"

class TQKSensorChannel : public TQKLinkedChannel
{
  public:
    // Defaults of the type, its current draw, and its data width added to
    // the device's record size. The type's constructor then sends its queries.
    TQKSensorChannel(TQKDeviceContext& Device, quint16 Type);

    // Appends the sample with its raw word(s), calibrates and shows it.
    void DecodeData(const QByteArray& Data) override;
    // The raw word of the newest sample (the dialogs' saturation buttons).
    double GetCurrentRaw() const { return Raw1Of(Device.SampleCount()); }
    // laRaw1: the raw word of the cursor sample.
    std::vector<QString> RawLabelTexts() const override { return {FormatRaw(Device.CursorSample(), 0)}; }

  protected:
    // The constructor's queries: the information query and then every
    // coefficient whatever the answers, a failed index skipped.
    void QueryAtConstruction() { QueryChannelConfiguration(false); }
    // Decimals from the settings, the constructor's queries, the settings.
    void ConstructAsSensor();
    // The raw words of a sample (0 outside the list).
    quint16 Raw1Of(int Sample) const;
    quint16 Raw2Of(int Sample) const;
};
