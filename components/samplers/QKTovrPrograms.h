#pragma once
// The three sampling programs of the injection sampler, members of the
// program selector: "Depth Programming" 159 (injection pressure),
// "Time Programming" 160 (two start times) and "Motion Dependent Sample" 161
// (pressure interval). Their parameters are read when they are created;
// starting or stopping first shows the sampler's flag, then sends.

#include "comp/QKDevCompControllingGroup.h"
#include "computed/QKLinkSet.h"
#include "core/QKFunctions.h"

class TQK162;

class TQKTovrProgram : public TQKDevCompControllingGroup, public TQKLinkSet
{
  public:
    TQKTovrProgram(TQKDeviceContext& Device, quint16 Type, const QString& Name,
                   std::initializer_list<TCompLink> Links);

    // The group's toggle: called by the dialog and, through the selector,
    // by the program button 32795.
    void ToggleProgram() override;
    void StatusFlagsChanged(quint8 OldFlags) override;

    TQK162* SamplerSettingsComp() const;

  protected:
    // Program parameter Index; the reply when it echoes the index and holds
    // more than MinSize bytes, else empty. Never sent while replaying.
    QByteArray ReadParameter(quint8 Index, int MinSize);
    // The dialog learns of changed flags.
    virtual void TellDialog(quint8 Flags);
};

class TQK159 : public TQKTovrProgram
{
  public:
    explicit TQK159(TQKDeviceContext& Device);
    // Program parameter 0, dbar.
    float InjectionPressure = 0;
};

class TQK160 : public TQKTovrProgram
{
  public:
    explicit TQK160(TQKDeviceContext& Device);
    TQKDevComp* ClockComp() const { return GetLink(TCompLink::Clock); }
    // Program parameters 0 (flushing) and 1 (injection).
    TDateTime StartTime1 = 0, StartTime2 = 0;

  protected:
    void TellDialog(quint8 Flags) override;
};

class TQK161 : public TQKTovrProgram
{
  public:
    explicit TQK161(TQKDeviceContext& Device);
    // Program parameter 0, dbar.
    float PressureInterval = 0;
};
