#pragma once
// Filling 130 of the water sampler: the container's filling level in %, and
// the fill, empty and stop commands of the "Fill Sampler" and "Empty
// Sampler" buttons. Linked back to the depth programming 129, whose start is
// allowed only while the container is empty and no movement runs.

#include "comp/QKDevCompMonitoring.h"
#include "computed/QKLinkSet.h"
#include "samplers/QKFillingTarget.h"

class TQK129;

class TQK130 : public TQKDevCompMonitoring, public TQKLinkSet, public TQKFillingTarget
{
  public:
    // The level word a new component compares its first frame with.
    static constexpr quint16 InitialLastLevel = 200;

    explicit TQK130(TQKDeviceContext& Device);

    void ApplyInformationReply(const QByteArray& Reply) override;
    void DecodeData(const QByteArray& Data) override;
    void Calibrate(int Sample) override;
    void RefreshControllingForm() override;

    // --- the buttons' view (TQKFillingTarget) ---
    bool ButtonBusy() const override { return FButtonBusy; }
    void SetButtonBusy(bool Busy) override { FButtonBusy = Busy; }
    bool DeviceIdle() const override { return FDeviceIdle; }
    bool ProgramActive() const override { return FProgramActive; }
    bool IsFull() const override { return FIsFull; }
    bool DepthProgramSwitching() const override;
    void SetFillAllowed(bool Allowed) override { FillAllowed = Allowed; }
    void SetEmptyAllowed(bool Allowed) override { EmptyAllowed = Allowed; }
    void SetStopAllowed(bool Allowed) override { StopAllowed = Allowed; }
    void FillSampler() override;
    void EmptySampler() override;
    void StopFilling() override;
    void RepaintButtons() override;
    void UpdateFillingDialog() override;
    void UpdateProgramButtons() override;

    void SetProgramActive(bool Active) { FProgramActive = Active; }
    bool IsEmpty() const { return FIsEmpty; }
    bool StopRequested() const { return FStopRequested; }
    void ClearStopRequested() { FStopRequested = false; }

    TQKDevComp* FillButton() const { return GetLink(TCompLink::FillButton); }
    TQKDevComp* EmptyButton() const { return GetLink(TCompLink::EmptyButton); }
    TQK129* DepthProgram() const;

    bool FillAllowed = false, EmptyAllowed = false, StopAllowed = false;
    // -1 emptying, 0 idle, 1 filling.
    int FillState = 0;
    quint16 Level = 0;
    quint16 LastLevel = InitialLastLevel;
    quint16 FullLevel = 0;
    quint8 SamplerVolume = 0;

  private:
    void FollowStatus(quint8 Status);
    void FollowLevel();
    void SendFillingCommand(quint8 Code, int NewFillState);
    bool FProgramActive = true;
    bool FIsFull = false, FIsEmpty = false, FDeviceIdle = false;
    bool FStopRequested = false, FButtonBusy = false;
    // The last state passed on, to detect changes.
    bool LastIsFull = false, LastIsEmpty = false, LastDeviceIdle = false;
    int LastFillState = 0;
};
