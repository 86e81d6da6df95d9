#pragma once
// The data memories: 118 and 145 (plain), 132, 133 and 146 (recording can be
// switched on and off; each has a recording button component). They learn
// the memory's size and block size from the information reply, follow the
// recording state that each data frame reports, and pass state changes to
// the open dialog, which reads out and clears the memory.

#include "comp/QKDevCompControlling.h"
#include "comp/QKLinkedComponent.h"
#include "memories/QKRecordingTarget.h"

class TQKRecordingMemoryForm;

class TQKDataMemory : public TQKDevCompControlling
{
  public:
    // Information reply: 4-7 memory size, 8-9 block size.
    static constexpr int MemorySizePos = 4;
    static constexpr int BlockSizePos = 8;

    bool QueryConfiguration() override { return SendInfoQuery(); }

    // Bytes; 0 while the information query has not been answered.
    quint32 MemorySize = 0;
    // Bytes per read block.
    quint16 BlockSize = 0;

  protected:
    TQKDataMemory(TQKDeviceContext& Device, quint16 Type);
    bool SendInfoQuery();
    // The component talks to its dialog only in controlling mode when selected.
    bool DialogTalk() const;
};

// 132, 133, 146: the memory follows the frames' recording bit.
class TQKRecordingMemory : public TQKDataMemory, public TQKRecordingTarget, public TQKLinkedComponent
{
  public:
    // Recording: flag and the button's face follow bit msRecording; in
    // controlling mode the selected memory's dialog is told on every frame.
    void HandleStatus(const QByteArray& Data) override;
    // The dialog's ChangeRecordingActiveInactive.
    void RefreshControllingForm() override;

    bool RecordingActive() const override { return FRecordingActive; }
    // The dialog and the button after a recording command; the next frame's
    // bit decides again.
    void SetRecordingActive(bool Active) override { FRecordingActive = Active; }
    void RepaintRecordingButton();

    // The recording button (set by the assembly; only this memory's button type).
    bool SetLink(TCompLink Link, TQKDevComp* Target) override;
    TQKDevComp* GetLink(TCompLink Link) const override;

    TQKDevComp* RecordingButton = nullptr;
    const quint16 ButtonType;

  protected:
    TQKRecordingMemory(TQKDeviceContext& Device, quint16 Type, quint16 ButtonType);
    // Takes the frame's recording bit; true when it changed.
    bool FollowRecordingBit(quint8 Status);
    TQKRecordingMemoryForm* Dialog() const;

    bool FRecordingActive = true;
};

class TQK118 : public TQKDataMemory
{
  public:
    explicit TQK118(TQKDeviceContext& Device) : TQKDataMemory(Device, 118) {}
};

class TQK145 : public TQKDataMemory
{
  public:
    explicit TQK145(TQKDeviceContext& Device) : TQKDataMemory(Device, 145) {}
};

class TQK132 : public TQKRecordingMemory
{
  public:
    explicit TQK132(TQKDeviceContext& Device) : TQKRecordingMemory(Device, 132, 32783) {}
};

class TQK146 : public TQKRecordingMemory
{
  public:
    explicit TQK146(TQKDeviceContext& Device) : TQKRecordingMemory(Device, 146, 32791) {}
};

// 133 also reports changed memory contents: its open dialog re-reads the
// bytes used on every frame that says so.
class TQK133 : public TQKRecordingMemory
{
  public:
    explicit TQK133(TQKDeviceContext& Device) : TQKRecordingMemory(Device, 133, 32784) {}

    void HandleStatus(const QByteArray& Data) override;

    bool MemoryChanged = false;
};
