#pragma once
// A protocol memory (140, 155) as the depth programming 129 sees it when its
// program has ended: the memory's open dialog reads the new records. The
// memory types implement it beside their base class.

class TQKProtocolMemoryTarget
{
  public:
    virtual ~TQKProtocolMemoryTarget() = default;
    // Does nothing unless the memory is the selected component.
    virtual void FetchNewRecords() = 0;
};
