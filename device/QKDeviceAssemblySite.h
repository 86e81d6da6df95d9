#pragma once
// The assembly's view of the device object: the factory creates into the
// device's lists, and the links go to the component types through their
// link mix-in.

#include "comp/QKComponentAssembly.h"

class TQKDevice;

class TQKDeviceAssemblySite : public TQKAssemblySite
{
  public:
    explicit TQKDeviceAssemblySite(TQKDevice& Device) : D(Device) {}

    TQKDevComp* CreateComponent(quint16 Type) override;
    bool ConfigAborted() const override;
    void RegisterPressureComponent(TQKDevComp* C) override;
    void SetLink(TQKDevComp* C, TCompLink Link, TQKDevComp* Target) override;
    TQKDevComp* GetLink(TQKDevComp* C, TCompLink Link) const override;
    void InitFromInputs(TQKDevComp* C) override;
    void LoadChannelSettings(TQKDevComp* C) override;
    void CopyDefaultDecimals(TQKDevComp* From, TQKDevComp* To) override;
    QList<quint16> SelectorMemberTypes(TQKDevComp* Selector) override;
    void AttachToSelector(TQKDevComp* Member, TQKDevComp* Selector, int Position) override;
    void QueryActiveProgram(TQKDevComp* Selector) override;
    quint16 TypeOf(TQKDevComp* C) const override;

  private:
    TQKDevice& D;
};
