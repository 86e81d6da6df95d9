#pragma once
// "Button: Activate/Deactivate Recording" of the data memories 132 (32783),
// 133 (32784) and 146 (32791).

#include "controlling/QKCommandButton.h"

class TQKRecordingTarget;

class TQKRecordingButton : public TQKCommandButton
{
  public:
    // In controlling mode with the memory's dialog shown, the dialog's own
    // button does the change; otherwise the command is sent here (switching
    // off only after the operator confirmed it).
    void Press() override;

    bool RecordingActive() const;
    // The action runs.
    bool Pressing = false;

  protected:
    TQKRecordingButton(TQKDeviceContext& Device, quint16 Type);
    TFace Face() const override;

  private:
    TQKRecordingTarget* Target() const;
    void SwitchRecording();
};

class TQK32783 : public TQKRecordingButton
{
  public:
    explicit TQK32783(TQKDeviceContext& Device) : TQKRecordingButton(Device, 32783) {}
};

class TQK32784 : public TQKRecordingButton
{
  public:
    explicit TQK32784(TQKDeviceContext& Device) : TQKRecordingButton(Device, 32784) {}
};

class TQK32791 : public TQKRecordingButton
{
  public:
    explicit TQK32791(TQKDeviceContext& Device) : TQKRecordingButton(Device, 32791) {}
};
