#pragma once
// A program component as its program button sees it: the depth programming
// 129, the pressure programming 166 and the program selector 148 (whose
// ToggleProgram is its ToggleActiveProgram). The types implement it beside
// their base class.

class TQKProgramTarget
{
  public:
    virtual ~TQKProgramTarget() = default;
    virtual bool ProgramActive() const = 0;
    // A start or stop is on its way.
    virtual bool Switching() const = 0;
    // 129 only: the sampler fills or empties; the sampler is empty.
    virtual bool FillingBusy() const { return false; }
    virtual bool SamplerEmpty() const { return true; }
    virtual void ToggleProgram() = 0;
};
