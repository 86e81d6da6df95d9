#pragma once
// Takes a long replay's samples while its frames still go in, as they become
// final: a converter that writes them out and has their records forgotten
// holds a bounded part of the file however long the file is.

class TQKDevice;

// How far a followed replay is (any thread).
class TQKReplayProgress
{
  public:
    // Every channel's samples below this are final.
    virtual int FinalBelow() const = 0;
    // The channels are calibrated up to these records without more of them.
    virtual int Published() const = 0;

  protected:
    ~TQKReplayProgress() = default;
};

class TQKReplayFollower
{
  public:
    virtual ~TQKReplayFollower() = default;
    // The frames start going in; the device holds the file's configuration.
    // False: the replay is not followed (it then keeps every record).
    virtual bool Begin(TQKDevice& Device) = 0;
    // More samples may be final (the replay's thread, which the follower
    // may hold to keep what is held bounded).
    virtual void Final(const TQKReplayProgress& Progress) = 0;
    // The frames are in and every sample the channels hold is final.
    virtual void End() = 0;
};
