#pragma once
// "Button: Activate/Deactivate Program" of the depth programming 129 (32785),
// the pressure programming 166 (32798) and the program selector 148 (32795).

#include "controlling/QKCommandButton.h"

class TQKProgramTarget;

class TQKProgramButton : public TQKCommandButton
{
  public:
    void Press() override;

  protected:
    TQKProgramButton(TQKDeviceContext& Device, quint16 Type);
    TQKProgramTarget* Target() const;
    TFace Face() const override;
    // The state word: the program runs.
    virtual bool ShowsActive() const;
};

class TQK32785 : public TQKProgramButton
{
  public:
    explicit TQK32785(TQKDeviceContext& Device) : TQKProgramButton(Device, 32785) {}
    bool ActionAllowed() const override;
};

class TQK32798 : public TQKProgramButton
{
  public:
    explicit TQK32798(TQKDeviceContext& Device) : TQKProgramButton(Device, 32798) {}
    bool ActionAllowed() const override;
};

class TQK32795 : public TQKProgramButton
{
  public:
    // Status bits: the program runs; a motor moves, flushing, the cylinder alarm.
    static constexpr quint8 ProgramRunningBit = 0x08;
    static constexpr quint8 WatchedBits = 0x3B;
    static constexpr quint8 BlockingBits = 0x33;
    static constexpr quint8 RunningWithCylinderAlarm = 0x28;

    explicit TQK32795(TQKDeviceContext& Device) : TQKProgramButton(Device, 32795) {}
    void StatusFlagsChanged(quint8 OldFlags) override;
    bool ActionAllowed() const override { return ProgramAllowed && Device.DeviceConnected(); }

    bool ProgramAllowed = true;

  protected:
    TFace Face() const override;
    bool ShowsActive() const override;
    bool FaceWhileDisconnected() const override { return true; }

  private:
    quint8 Flags() const;
};
