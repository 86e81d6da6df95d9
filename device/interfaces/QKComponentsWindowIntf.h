#pragma once
// The components window as the rows see it: it paints a row again when the
// row asks (after a change of state or of its place).

class TQKDevComp;

class TQKComponentsWindowIntf
{
  public:
    virtual ~TQKComponentsWindowIntf() = default;
    virtual void RepaintRow(TQKDevComp& Row) = 0;
};
