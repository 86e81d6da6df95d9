/*
 * Decodes one state byte per sample and stores it as a value without averaging; the counter
 * channel also drives the sampler's motor. Its byte goes to the record and to the trip position
 * shared with the device, then through Calibrate to the stored value. SendMotorCommand sets
 * Running, which blocks further commands. It falls when a later sample's status byte lacks
 * msDeviceOn, when the command is not answered, or at the end of ResetCounter.
 */
#include "channels/QKStateChannels.h"

#include "comp/QKBusyGuard.h"
#include "comp/QKCommandCodes.h"
#include "comp/QKComponentDevice.h"
#include "controlling/QKComponentForm.h"
#include "core/QKIniFile.h"
#include "formulas/QKStateChannelFormulas.h"
#include "interfaces/QKForm.h"

#include <QPainter>

namespace {
// Information reply: the counter byte's position and the number of positions.
constexpr int PositionPos = InfoFirstPos;
constexpr int CountPos = InfoSecondPos;
constexpr int ActionTextDx = 2, ActionTextDy = 5;
const QString ActionText = QStringLiteral("Action");
} // namespace

// --- 104 net/bottle counter ---

TQK104::TQK104(TQKDeviceContext& Device) : TQKChannelType(Device, 104)
{
    Device.AddRecordSize(Info.RecordSizeAdded);
    // When the query fails, the data position, count, full scale and decimals keep their earlier
    // values, but the settings are loaded all the same.
    if (QueryInformation()) {
        const int N = GetByte(Device.LastReply(), CountPos);
        RawPos1 = DataPosFromInfo(Device.LastReply(), PositionPos);
        FTripPositionCount = N;
        if (TQKComponentDevice* X = Extras())
            X->SetTripPositionCount(N);
        // The axis ends at the last position: a count byte of 12 gives a full scale of 12.
        FullScale[0] = N;
        DefaultDecimals = kStateChannelDecimals;
        ReadDecimals();
    }
    LoadChannelSettings();
}

int TQK104::TripPosition() const
{
    TQKComponentDevice* X = Extras();
    return X ? X->TripPosition() : FTripPosition;
}

int TQK104::TripPositionCount() const
{
    TQKComponentDevice* X = Extras();
    return X ? X->TripPositionCount() : FTripPositionCount;
}

void TQK104::SetTripPosition(int Position)
{
    // The own copy is written even when the device keeps a counter, though the getters prefer the
    // device's.
    FTripPosition = Position;
    if (TQKComponentDevice* X = Extras())
        X->SetTripPosition(Position);
}

void TQK104::DecodeData(const QByteArray& Data)
{
    int N;
    TMessData& D = AppendSample(N);
    const quint8 Position = GetByte(Data, RawPos1);
    // Done before the deferral check, so the counter follows a replayed file too.
    SetTripPosition(Position);
    D.Raw1 = Position;
    // A replayed file shows nothing per sample; the device calibrates later.
    if (!Device.CalibrationDeferred()) {
        Calibrate(N);
        ShowNewSample();
    }
    // LastPosition starts at -1, which no position byte can equal, so the first sample counts as a
    // change even at position 0. Going from 3 to 4 informs the dialogs once; further samples at 4
    // do not.
    if (TripPosition() != LastPosition) {
        if (Device.ControllingMode()) {
            if (Selected)
                RefreshControllingForm();
            if (auto* F = dynamic_cast<TQKComponentForm*>(Device.CurrentForm()))
                F->MotorPositionChanged();
        }
        // Also updated outside controlling mode, so a change that happened there is not passed on
        // later.
        LastPosition = TripPosition();
    }
    // The status byte matters only while a command is running. The first sample without msDeviceOn
    // redraws the box and enables the dialog once, not at every sample.
    if (Running) {
        Running = (GetByte(Data, DataStatusPos) & msDeviceOn) != 0;
        if (!Running) {
            Repaint();
            SetDialogEnabled(true);
        }
    }
}

void TQK104::Calibrate(int Sample)
{
    // The position as reported: a bottle number is never averaged.
    if (MeasuredSample(Sample))
        StoreValue(Sample, TripCounterValue(quint8(Record(Sample).Raw1)));
    TQKChannelType::Calibrate(Sample);
}

void TQK104::RefreshControllingForm()
{
    const int C = Device.CursorSample();
    // Cursor 0 stands before the first sample and gives an empty text, as does a cursor past the
    // newest sample or on an invalid one.
    const QString Text = (C < 1 || C > Device.SampleCount() || !ValidSample(C))
                             ? QString()
                             : FormatFloatDot(QStringLiteral("0.########"), Values[C].Value);
    SetFormLabel(QStringLiteral("laRaw1"), Text);
}

void TQK104::SetDialogEnabled(bool Enabled)
{
    if (RefreshWanted())
        if (TQKComponentForm* F = Form())
            F->BuEnabled(Enabled);
}

void TQK104::SendMotorCommand(quint8 Code)
{
    // A replayed file answers no motor command: nothing may claim a motion.
    if (Running || !Enabled || !Device.DeviceConnected())
        return;
    // Set before the command goes out, so a further call made while SendCommand is still working
    // returns at the check above.
    Running = true;
    Repaint();
    SetDialogEnabled(false);
    if (Device.SendCommand(CommandPayload(Code)) != 1) {
        // Not answered: the box and the dialog come back at once.
        Running = false;
        Repaint();
        SetDialogEnabled(true);
    }
}

void TQK104::TriggerAction()
{
    // Only the action is tested against the number of positions; the half step and the reset go
    // out at any position.
    if (CanTriggerAction(TripPosition(), TripPositionCount()))
        SendMotorCommand(cmdAction);
}

void TQK104::HalfStep()
{
    SendMotorCommand(cmdHalfStep);
}

void TQK104::ResetCounter()
{
    {
        // The inner block ends the guard before the dialog is enabled again.
        TQKBusyGuard Guard(Device);
        SendMotorCommand(cmdResetCounter);
    }
    // Cleared without waiting for a status byte, so after a reset the box does not stay pressed
    // until the next sample.
    Running = false;
    Repaint();
    SetDialogEnabled(true);
}

void TQK104::Paint(QPainter& P)
{
    EraseBackground(P);
    DrawSelectionMark(P, MarkRect);
    DrawValue(P, ValueRect);
    DrawName(P, NameRect);
}

void TQK104::DrawName(QPainter& P, const QRect& Rect)
{
    TQKChannelType::DrawName(P, Rect);
    // UnitRect holds the Action box instead of a unit, and MouseDown tests the same rectangle.
    // Drawing it with the name redraws it whenever the name is drawn.
    DrawActionBox(P);
}

void TQK104::DrawActionBox(QPainter& P)
{
    // Without a connected device the area is filled flat and shows no button; MouseDown ignores
    // clicks there under the same condition.
    if (!Device.DeviceConnected()) {
        FillRectColor(P, UnitRect, clBtnFace);
        return;
    }
    P.setBrush(ColorFromTColor(clBtnFace));
    DrawEdge(P, UnitRect, SelectionEdges[Running ? 1 : 0], BF_MIDDLE | BF_RECT);
    const QRect R = ShrinkRect(UnitRect, 1);
    P.setFont(SmallRowFont());
    P.setPen(ColorFromTColor(clWindowText));
    TextOutAt(P, R.left() + ActionTextDx, R.top() + ActionTextDy, ActionText, R);
}

void TQK104::MouseDown(const TQKMouseEvent& E)
{
    if (E.Button == Qt::LeftButton && Enabled && !Device.Busy() && PointOnRect(UnitRect, E.Pos) &&
        Device.DeviceConnected())
        TriggerAction();
    // The base gets the click in either case, also after an action was triggered.
    TQKChannelType::MouseDown(E);
}

// --- 128 bottom alarm ---

TQK128::TQK128(TQKDeviceContext& Device) : TQKChannelType(Device, 128)
{
    Device.AddRecordSize(Info.RecordSizeAdded);
    const TQKIniFile& Ini = Device.IniFile();
    // Read before the information query, so the alarm settings apply even when the instrument does
    // not answer.
    AlarmHigh = Ini.ReadFloat(SectionName(), QStringLiteral("AlarmHigh"), kBottomAlarmDefaultAlarmHigh);
    DoAlarmHigh = Ini.ReadBool(SectionName(), QStringLiteral("DoAlarmHigh"), kBottomAlarmDefaultDoAlarmHigh);
    if (QueryInformation()) {
        RangeMin[0] = 0.0;
        FullScale[0] = kBottomAlarmFullScale;
        DefaultDecimals = kStateChannelDecimals;
        ReadDecimals();
    }
    LoadChannelSettings();
}

void TQK128::CreateControllingForm()
{
    TQKChannelType::CreateControllingForm();
    // Fills the raw label at once instead of leaving it to the next refresh.
    RefreshControllingForm();
}

void TQK128::DecodeData(const QByteArray& Data)
{
    const int N = AppendSample();
    Values[N].Raw1 = GetByte(Data, RawPos1);
    // A replayed sample leaves here with its raw byte only, so loading a file does not reach the
    // alarm check below.
    if (Device.CalibrationDeferred())
        return;
    Calibrate(N);
    FinishSample(); // the high alarm is checked here
}

void TQK128::Calibrate(int Sample)
{
    if (MeasuredSample(Sample))
        StoreValue(Sample, BottomAlarmValue(quint8(Record(Sample).Raw1)));
    TQKChannelType::Calibrate(Sample);
}

void TQK128::RefreshControllingForm()
{
    SetFormLabel(QStringLiteral("laRaw1"), FormatRaw(Device.CursorSample(), 0));
}
