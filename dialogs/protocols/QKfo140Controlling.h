#pragma once
// The protocol memory of the water sampler with 32-byte records.

#include "protocols/QKfoZovProtocolRows.h"

class TQK140;

class TQKfo140Controlling : public TQKfoZovProtocolRows<P140Row>
{
  public:
    explicit TQKfo140Controlling(TQK140& AComp);

    TQK140* QK140 = nullptr;

  protected:
    TQKProtocolDetail Detail(const P140Row& R) const override;
    QList<TQKDetailLabel> Captions(bool Metres) const override;
    std::unique_ptr<TQKfoZusatzdaten> CreateAddonForm(P140Row& R) override;
};
