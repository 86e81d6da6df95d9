/*
 * Turns each data frame into the sampler's filling level and movement state, and sends the fill,
 * empty and stop commands. On the frame side DecodeData follows the status byte, stores and
 * calibrates the level, then passes the result to the depth program, the buttons and the dialog.
 * On the command side FillState is set as soon as a command is accepted, and the status byte of
 * later frames is checked against it. Both sides share the link to the depth program: without it
 * levels are still recorded, but no command goes out.
 */
#include "samplers/QKFilling130.h"

#include "comp/QKCommandCodes.h"
#include "controlling/QKComponentForm.h"
#include "interfaces/QKForm.h"
#include "programs/QKProgramStateForm.h"
#include "programs/QKSamplerSupport.h"
#include "samplers/QKDepthProgram129.h"

#include <cmath>

namespace {
// Information reply: level position (4), the level meaning full (5-6), the
// sampler volume (7).
constexpr int LevelPosPos = InfoFirstPos;
constexpr int FullLevelPos = 5;
constexpr int SamplerVolumePos = 7;
constexpr double FillingFullScale = 100.0;
constexpr int LevelCoefficient = 0;
constexpr TColor clGreen = 0x008000;

TQKChannelDefaults FillingDefaults()
{
    TQKChannelDefaults D;
    D.CompType = 130;
    D.ClassName = QStringLiteral("TQK130");
    D.CompName = QStringLiteral("Filling");
    D.CompUnit = QStringLiteral("%");
    D.CompColor = clGreen;
    D.PenWidth = 1;
    D.RawNames[0] = QStringLiteral("filling_raw");
    D.RawCount = 1;
    D.CoefCounts = {quint8(CoefficientTotalOf(130))};
    D.RangeCount = 1;
    D.DefaultDecimals = 0;
    return D;
}
} // namespace

TQK130::TQK130(TQKDeviceContext& Device)
    : TQKDevCompMonitoring(Device, FillingDefaults()),
      TQKLinkSet({TCompLink::FillButton, TCompLink::EmptyButton, TCompLink::DepthProgram})
{
    FullScale[0] = FillingFullScale;
    RangeMin[0] = 0;
    ReadDecimals();
    Device.AddRecordSize(CompTypeLayout(130)->DataBytes);
    // The coefficient is asked for even when the information query failed.
    QueryChannelConfiguration(false);
    // Set again after the query, so the scale ends at 100 whatever the query stored there.
    FullScale[0] = FillingFullScale;
    LoadChannelSettings();
}

// RawPos1 is where DecodeData later finds the level word in a frame. FullLevel is a raw word like
// Level, not a percentage, so the two can be compared directly without the coefficient.
void TQK130::ApplyInformationReply(const QByteArray& Reply)
{
    RangeMin[0] = 0;
    RawPos1 = DataPosFromInfo(Reply, LevelPosPos);
    FullLevel = GetWordBE(Reply, FullLevelPos);
    SamplerVolume = GetByte(Reply, SamplerVolumePos);
}

TQK129* TQK130::DepthProgram() const
{
    return LinkAs<TQK129>(TCompLink::DepthProgram);
}

bool TQK130::DepthProgramSwitching() const
{
    const TQK129* D = DepthProgram();
    return D && D->Switching();
}

// Derives movement, idle state and button release from one status byte. A direction already set by
// a command is kept while the motor runs, because the byte itself only tells that something moves.
void TQK130::FollowStatus(quint8 Status)
{
    FProgramActive = (Status & msProgramRunning) != 0;
    if (Status & msDeviceOn) {
        // A movement the program did not order is taken for a fill.
        if (FillState == 0)
            FillState = 1;
        FDeviceIdle = false;
    } else {
        FillState = 0;
        // Tests the idle state of the previous frame, so it must come before FDeviceIdle is
        // updated. The request ends on the change from moving to idle, not on just any idle frame.
        if (FStopRequested && !FDeviceIdle)
            FStopRequested = false;
        FDeviceIdle = true;
    }
    // After a fill or empty command the next frame releases the buttons. After a stop they stay
    // busy through frames that still show the motor on, until the one that shows it off.
    if (!FStopRequested)
        FButtonBusy = false;
}

// Full and empty are exact matches on the raw word: with a FullLevel of 180, level 180 is full,
// 179 is neither and 0 is empty. An unchanged level returns early and leaves the flags as they
// are.
void TQK130::FollowLevel()
{
    if (Level == LastLevel)
        return;
    LastLevel = Level;
    FIsEmpty = Level == 0;
    FIsFull = Level == FullLevel;
    if (TQK129* D = DepthProgram())
        D->SetSamplerEmpty(FIsEmpty);
}

void TQK130::DecodeData(const QByteArray& Data)
{
    FollowStatus(GetByte(Data, DataStatusPos));
    Level = GetWordBE(Data, RawPos1);
    const int N = Values.Add();
    Values[N].Raw1 = Level;
    // A replayed file shows nothing per sample; the device calibrates later.
    if (!Device.CalibrationDeferred()) {
        Calibrate(N);
        ShowNewSample();
    }
    FollowLevel();
    // The empty flag was passed on in FollowLevel and the busy flag follows here, both before the
    // program buttons are updated, so that these are judged by this frame and not the one before.
    if (TQK129* D = DepthProgram()) {
        D->SetFillingBusy(FillState != 0);
        D->UpdateProgramButtons();
    }
    // Buttons and dialog are refreshed only when one of the four states differs from the last one
    // passed on, not with every frame.
    if (FIsFull != LastIsFull || FIsEmpty != LastIsEmpty || FDeviceIdle != LastDeviceIdle ||
        FillState != LastFillState) {
        RepaintButtons();
        UpdateFillingDialog();
        LastIsFull = FIsFull;
        LastIsEmpty = FIsEmpty;
        LastDeviceIdle = FDeviceIdle;
        LastFillState = FillState;
    }
    if (DialogWanted(*this))
        RefreshControllingForm();
}

// The value is coefficient times raw level: a factor of 0.5 and a raw level of 180 give 90 %. A
// gap keeps its stored value, but the base class is still called for it.
void TQK130::Calibrate(int Sample)
{
    if (Sample < 1 || Sample >= RecordEnd())
        return;
    if (TMessData& D = Record(Sample); !D.Gap) {
        // Filling in %; no plausibility window. A non-finite factor stores 0.
        const double V = double(Coefficients[LevelCoefficient]) * double(D.Raw1);
        D.Value = std::isfinite(V) ? V : 0.0;
    }
    TQKDevCompMonitoring::Calibrate(Sample);
}

void TQK130::RefreshControllingForm()
{
    if (auto* F = dynamic_cast<TQKComponentForm*>(ControllingForm))
        F->SetLabel(QStringLiteral("laRaw1"), FormatRaw(Device.CursorSample(), 0));
}

// Shared by filling (1) and emptying (-1). FillState and the program's busy flag change only when
// the send returns 1; otherwise both keep their old values.
void TQK130::SendFillingCommand(quint8 Code, int NewFillState)
{
    // The filling belongs to the depth programme's mission: without it the
    // programme could not keep track of a running motor.
    TQK129* D = DepthProgram();
    if (!D || Device.SendCommand(CommandPayload(Code)) != 1)
        return;
    FillState = NewFillState;
    D->SetFillingBusy(NewFillState != 0);
}

void TQK130::FillSampler()
{
    SendFillingCommand(cmdFillSampler, 1);
}

void TQK130::EmptySampler()
{
    SendFillingCommand(cmdEmptySampler, -1);
}

void TQK130::StopFilling()
{
    TQK129* D = DepthProgram();
    if (!D || Device.SendCommand(CommandPayload(cmdStopFilling)) != 1)
        return;
    // The state goes to idle at once, before any frame confirms it; the stop request set below is
    // what keeps the buttons busy meanwhile.
    FillState = 0;
    D->SetFillingBusy(false);
    // Until the instrument reports the movement ended.
    FStopRequested = true;
}

void TQK130::RepaintButtons()
{
    for (TQKDevComp* B : {FillButton(), EmptyButton()})
        if (B)
            B->Repaint();
    if (TQK129* D = DepthProgram())
        if (TQKDevComp* P = D->ProgramButton())
            P->Repaint();
}

void TQK130::UpdateFillingDialog()
{
    if (TQKProgramStateForm* F = ShownDialog<TQKProgramStateForm>(*this))
        F->ChangeButtons();
}

void TQK130::UpdateProgramButtons()
{
    if (TQK129* D = DepthProgram())
        D->UpdateProgramButtons();
}
