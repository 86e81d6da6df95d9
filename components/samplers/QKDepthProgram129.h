#pragma once
// Depth programming 129 of the water sampler: a member of the program
// selector that starts and stops the sampling program and reports its
// errors. The hub of the sampler's components: linked to the filling 130,
// the program button 32785, the selector 148, spot sample 152, time
// programming 153 and the protocol memories 140 and 155.

#include "comp/QKDevCompControllingGroup.h"
#include "computed/QKLinkSet.h"
#include "programs/QKProgramTarget.h"

class TQK130;
class TQK148;

class TQK129 : public TQKDevCompControllingGroup, public TQKLinkSet, public TQKProgramTarget
{
  public:
    // Bits of the state reply.
    static constexpr quint8 ProgramActiveBit = 0x01;
    static constexpr quint8 VMaxExceededBit = 0x02;
    static constexpr quint8 EndPressureMissingBit = 0x04;
    static constexpr quint8 BatteryDischargedBit = 0x08;

    explicit TQK129(TQKDeviceContext& Device);

    void HandleStatus(const QByteArray& Data) override;
    void RefreshControllingForm() override;
    // The program on or off (its dialog, the dialogs of 152 and 153, the
    // button 32785). Not the group's toggle: the selector leaves 129 alone.
    void ToggleProgram() override;
    void ReadErrors();
    // cmdGetState when the dialog opens: the program's state and the error
    // bits; false when unanswered (the errors are then unknown).
    bool ReadState();
    void UpdateProgramButtons();

    bool ProgramActive() const override { return FProgramActive; }
    bool Switching() const override { return FSwitching; }
    bool FillingBusy() const override { return FFillingBusy; }
    bool SamplerEmpty() const override { return FSamplerEmpty; }
    // The names the mission dialogs read them by.
    bool FillingActive() const { return FFillingBusy; }
    quint16 SamplingTime() const { return FillTime; }
    // Set by the filling 130.
    void SetFillingBusy(bool Busy) { FFillingBusy = Busy; }
    void SetSamplerEmpty(bool Empty) { FSamplerEmpty = Empty; }

    TQKDevComp* ProgramButton() const { return GetLink(TCompLink::ProgramButton); }
    TQK130* FillingComp() const;
    TQK148* ProgramSelector() const;
    TQKDevComp* SpotSampleComp() const { return GetLink(TCompLink::SpotSample); }
    TQKDevComp* TimeProgramComp() const { return GetLink(TCompLink::TimeProgram); }
    TQKDevComp* ProtocolMemory(int Index) const;

    bool LastProgramActive = true;
    bool LastSwitching = false;
    bool ErrorsRead = false;
    bool ShownDepthUnit = false;
    bool DepthInMetres = false;
    // Program parameters 0 and 1 (dbar), kept here by the dialog.
    float StartPressure = 0, EndPressure = 0;
    // From the information reply: v_max = (End - Start) x 1.019716 / FillTime.
    quint16 FillTime = 0;
    bool VMaxExceeded = false, EndPressureMissing = false, BatteryDischarged = false;
    // The flags above were answered by the sampler (false after a failed query).
    bool ErrorsKnown = false;

  private:
    bool QueryState(quint8& State);
    // Steps shared by the toggle and the frames: the filling and the
    // selector follow the program's state.
    void PassProgramState();
    void FetchProtocolRecords();
    bool FProgramActive = true;
    bool FSwitching = false;
    bool FFillingBusy = false;
    bool FSamplerEmpty = false;
};
