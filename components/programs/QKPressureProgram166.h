#pragma once
// Pressure programming 166: a stand-alone pressure program with a program of
// its own, started and stopped by its dialog and the program button 32798.
// A new program starts only while the trip counter stands at its start.

#include "programs/QKProgramComponents.h"
#include "programs/QKProgramTarget.h"

class TQK166 : public TQKPressureProgram, public TQKProgramTarget
{
  public:
    explicit TQK166(TQKDeviceContext& Device);

    void HandleStatus(const QByteArray& Data) override;
    void ToggleProgram() override;

    bool ProgramActive() const override { return FProgramActive; }
    bool Switching() const override { return FSwitching; }
    TQKDevComp* ProgramButton() const { return GetLink(TCompLink::ProgramButton); }

    bool LastProgramActive = false;
    // The device's trip position when last seen.
    int StoredPosition = 0;

  private:
    void ChangeDialogButtons();
    bool FProgramActive = false;
    bool FSwitching = false;
};
