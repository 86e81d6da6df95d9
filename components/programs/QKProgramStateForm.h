#pragma once
// A programming dialog whose buttons follow a program's state: the dialogs
// of the depth programming 129, spot sample 152, time programming 153, the
// filling 130 and the pressure programming 166. The components call it when
// the state changed; a dialog without it is left alone.

class TQKProgramStateForm
{
  public:
    virtual ~TQKProgramStateForm() = default;
    virtual void ChangeButtons() = 0;
};
