#pragma once
// A data memory as its recording button sees it (132, 133, 146). The memory
// types implement it beside their base class.

class TQKRecordingTarget
{
  public:
    virtual ~TQKRecordingTarget() = default;
    virtual bool RecordingActive() const = 0;
    virtual void SetRecordingActive(bool Active) = 0;
};
