#pragma once
// Fluorometers and the turbidity sensor that switch between measuring ranges:
// 115, 142, 143 (two ranges), 116, 117 (four). Each frame carries the raw word
// and the range in force; each range has its own offset and slope, full
// scale, axis limits (settings section of the channel + the range digit) and
// decimals. Every sample keeps its range in Tag and is always converted with
// it, also when all samples are calculated again.

#include "channels/QKSensorChannel.h"

#include <array>
#include <optional>

class TQKMultiRangeFluorometer : public TQKSensorChannel
{
  public:
    TQKMultiRangeFluorometer(TQKDeviceContext& Device, quint16 Type);

    void DecodeData(const QByteArray& Data) override;
    void HandleStatus(const QByteArray& Data) override;
    void Calibrate(int Sample) override;
    void SaveAxisRange(double Min, double Max) override;
    void LoadChannelSettings() override;
    // The dialog's range labels sit on the panel of the current range.
    void CreateControllingForm() override;
    // The labels on the panel of the cursor sample's range, then laRaw1.
    void RefreshControllingForm() override;
    // The panel paMB1 .. paMB4 for a range: two-range types use paMB2 for any
    // range but 1; four-range types have no panel outside 1 .. 4.
    std::optional<int> RangePanel(int Range) const;

    // The settings section of range R (1-based).
    QString RangeSectionName(int Range) const;
    // Index of CurrentRange into the per-range tables; empty for a range byte
    // outside the type's ranges.
    std::optional<int> CurrentRangeIndex() const;

    std::array<double, MaxRanges> RangeDefaultYMax{};
    std::array<double, MaxRanges> RangeDefaultYMin{};
    std::array<double, MaxRanges> RangeYAxisMax{};
    std::array<double, MaxRanges> RangeYAxisMin{};
    quint8 CurrentRange = 1;
    quint8 AppliedRange = 255;
    // The range the instrument reported on the last range change.
    quint8 DialogRange = 0;

  private:
    void QueryRangeForDialog(const QByteArray& Data);
};

class TQK115 : public TQKMultiRangeFluorometer
{
  public:
    explicit TQK115(TQKDeviceContext& Device) : TQKMultiRangeFluorometer(Device, 115) {}
};

class TQK116 : public TQKMultiRangeFluorometer
{
  public:
    explicit TQK116(TQKDeviceContext& Device) : TQKMultiRangeFluorometer(Device, 116) {}
};

class TQK117 : public TQKMultiRangeFluorometer
{
  public:
    explicit TQK117(TQKDeviceContext& Device) : TQKMultiRangeFluorometer(Device, 117) {}
};

class TQK142 : public TQKMultiRangeFluorometer
{
  public:
    explicit TQK142(TQKDeviceContext& Device) : TQKMultiRangeFluorometer(Device, 142) {}
};

class TQK143 : public TQKMultiRangeFluorometer
{
  public:
    explicit TQK143(TQKDeviceContext& Device) : TQKMultiRangeFluorometer(Device, 143) {}
};
