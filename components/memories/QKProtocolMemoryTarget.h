#pragma once
// A protocol memory (140, 155) as the depth programming 129 sees it through
// its links: when the program has ended, the records it added are fetched.
// The protocol-memory types implement it beside their base class.

class TQKProtocolMemoryTarget
{
  public:
    virtual ~TQKProtocolMemoryTarget() = default;
    // Reads the new protocol records into the open dialog when the memory is
    // the selected component; does nothing otherwise.
    virtual void FetchNewRecords() = 0;
};
