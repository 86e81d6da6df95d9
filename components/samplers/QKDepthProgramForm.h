#pragma once
// What the depth programming 129 tells its open dialog besides the button
// state: the error bits it re-read and the depth unit of the data frames.

class TQKDepthProgramForm
{
  public:
    virtual ~TQKDepthProgramForm() = default;
    // The error bits (VMaxExceeded ...) of the component were read again.
    virtual void ShowErrors() = 0;
    // Depths in metres (true) or dbar.
    virtual void ChangeUnit(bool Metres) = 0;
};
