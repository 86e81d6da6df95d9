#pragma once
// The single-range chlorophyll fluorometer 168: c1 raw + c0 in µg/l, stored
// as 0 outside its default axis (2 % wider than the measuring range).

#include "channels/QKSensorChannel.h"

class TQK168 : public TQKSensorChannel
{
  public:
    explicit TQK168(TQKDeviceContext& Device);
    void Calibrate(int Sample) override;
};
