#pragma once
// What the data memories with switchable recording (132, 133, 146) call in
// their open controlling dialog. The dialog implements it beside its form.

class TQKRecordingMemoryForm
{
  public:
    virtual ~TQKRecordingMemoryForm() = default;
    // The recording state changed (or a frame came): the dialog shows it.
    virtual void ChangeRecordingActiveInactive() = 0;
    // 133: the memory contents changed, the dialog re-reads the bytes used.
    virtual void GetBytesUsed() {}
};
