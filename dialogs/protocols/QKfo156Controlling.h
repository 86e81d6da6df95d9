#pragma once
// The protocol memory of the injection sampler: read again whenever its
// running programme ends.

#include "protocols/QKfoProtocolRows.h"

class TQK156;

class TQKfo156Controlling : public TQKfoProtocolRows<P156Row>
{
  public:
    static constexpr quint8 ProgramRunning = 0x08;
    static constexpr int VolumeSetting = 3;

    explicit TQKfo156Controlling(TQK156& AComp);

    // The device's status flags; a programme that has just ended has added a record.
    void StatusChanged(quint8 Status) override;

    TQK156* QK156 = nullptr;
    quint8 LastStatus = 0;

  protected:
    QStringList RowColumns(int R) const override;
    void ShowRow(int R) override;
    void RefreshAfterEdit() override { Start(); }
    std::unique_ptr<TQKfoZusatzdaten> CreateAddonForm(P156Row& R) override;
};
