#pragma once
// The protocol memory of the water sampler with 64-byte records: nominal and
// actual values of depth, time and spot-sample missions.

#include "protocols/QKfoZovProtocolRows.h"

class TQK155;

class TQKfo155Controlling : public TQKfoZovProtocolRows<P155Row>
{
  public:
    explicit TQKfo155Controlling(TQK155& AComp);

    TQK155* QK155 = nullptr;

  protected:
    TQKProtocolDetail Detail(const P155Row& R) const override;
    QList<TQKDetailLabel> Captions(bool Metres) const override;
    std::unique_ptr<TQKfoZusatzdaten> CreateAddonForm(P155Row& R) override;
};
