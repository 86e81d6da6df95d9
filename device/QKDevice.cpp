/*
 * Holds the device object's own housekeeping: construction and orderly teardown, settings,
 * keyboard handling and small services for samples and views. Settings are read from and saved to
 * an ini file that belongs to someone else, and the windows are asked to read and save theirs
 * along with it. Keys are turned into cursor and zoom calls on the chart. Windows, chart and ini
 * file may be absent, so the code tests for them before use and also runs without a user
 * interface. Times are TDateTime values, counted in days.
 */
#include "QKDevice.h"
#include "QKDeviceViews.h"

#include "QKDeviceContextAdapter.h"
#include "comp/QKDevComp.h"
#include "comp/QKDevCompMonitoring.h"
#include "core/QKDeviceTypes.h"
#include "core/QKIniFile.h"
#include "interfaces/QKDeviceUi.h"
#include "interfaces/QKValueWindowIntf.h"
#include "link/QKLink.h"
#include "link/QKSerial.h"
#include "link/QKSerialDataOut.h"
#include "transaction/QKDeviceWindow.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <cmath>

namespace {

const QString MainSection = QStringLiteral("Main");
const QString ComPortKey = QStringLiteral("ComPort");
const QString CreateHeaderfileKey = QStringLiteral("CreateHeaderfile");

// Cursor steps as fractions of a day, the unit in which MoveCursorBy is called.
constexpr double OneSecond = 1.0 / 86400.0;
constexpr double OneMinute = 1.0 / 1440.0;
constexpr double MsPerDay = 86400000.0;

const QByteArray CommentsText = QByteArrayLiteral("Comment:");
const QByteArray HeaderText = QByteArrayLiteral("Ship:\t\t\r\nCruise:\t\t\r\nStation:\t\t\r\n"
                                                "Cast:\t\t\r\nPosition:\t\t\r\nOperator:\t\t");

// Written through a temporary file and a rename; an existing file is kept.
bool CreateFileIfMissing(const QString& Path, const QByteArray& Contents)
{
    // An existing file counts as success, so text the operator has entered is never overwritten.
    if (QFileInfo::exists(Path))
        return true;
    QSaveFile F(Path);
    if (!F.open(QIODevice::WriteOnly))
        return false;
    F.write(Contents);
    // A failed write also surfaces here: QSaveFile remembers the error, and commit then returns
    // false without putting the file in place.
    return F.commit();
}

} // namespace

TQKDevice::TQKDevice() : FViews(std::make_unique<TQKDeviceViews>(*this))
{
    StatusGuard.store(0);
    // The arguments exist only once there is an application object; without one DebugMode keeps
    // its default.
    if (QCoreApplication::instance())
        DebugMode = IsDebugCommandLine(QCoreApplication::arguments());
}

TQKDevice::~TQKDevice()
{
    // Comes first because saving asks the windows reached through the views, and nothing has been
    // torn down yet.
    SaveIniSettings();
    // Writes its settings while the settings file is still there.
    GPSDataOut().PressureOut = nullptr;
    GPSDataOut().SerialOut.reset();
    StopWatchdog();
    // Each retired watchdog is ended and waited for before clearing the list destroys the objects,
    // and before the components are freed.
    for (auto& W : FRetiredWatchdogs)
        W->TerminateAndWait();
    FRetiredWatchdogs.clear();
    if (Serial) {
        // The callback is detached before the port closes, so data arriving meanwhile cannot reach
        // a half-destroyed device.
        Serial->OnData = nullptr;
        Serial->Close();
    }
    FreeComponents();
    FWindow.reset();
}

bool TQKDevice::IsDebugCommandLine(const QStringList& Arguments)
{
    // Argument 0 is the program itself, so at least two arguments are needed before index 1 may be
    // read.
    return Arguments.size() > 1 && Arguments.at(1).toUpper() == QLatin1String("-DEBUG");
}

// ---------------- properties ----------------

void TQKDevice::SetSimFile(const QString& FileName)
{
    FSimFile = FileName;
    // The name is kept even when loading fails; this flag records whether the simulator really
    // holds that file.
    FSimFileLoaded = ApplySimFile(FileName);
}

void TQKDevice::SetCompTop(int Top)
{
    FCompTop = Top;
    // Rows are placed from the new top again, so set it before rows are created.
    NextRowTop = Top;
}

void TQKDevice::SetLEDs(TQKLedIndicator* Tx, TQKLedIndicator* Rx, TQKLedIndicator* Status)
{
    Views().TxLED = Tx;
    Views().RxLED = Rx;
    Views().StatusLED = Status;
}

TDateTime TQKDevice::GetMessBeginnUTC() const
{
    return CorrectedStartTime;
}

TDateTime TQKDevice::GetMessEndeUTC() const
{
    // Interval is in milliseconds: 3600 samples at 1000 ms add 3600000 / 86400000, about 0.0417
    // days or one hour. The cast comes first so that the product is formed in floating point and
    // cannot overflow an int. With no samples the end equals the beginning.
    return CorrectedStartTime + static_cast<double>(SampleCount) * Interval / MsPerDay;
}

// ---------------- settings ----------------

void TQKDevice::ReadIniSettings()
{
    if (!IniFile)
        return;
    if (Views().ComponentsWindow)
        Views().ComponentsWindow->ReadIniSettings(*IniFile);
    if (Views().DiagramWindow)
        Views().DiagramWindow->ReadIniSettings(*IniFile);
    // Goes through the setter so that the port read also becomes the reference value
    // SaveIniSettings compares with.
    SetComPort(IniFile->ReadString(MainSection, ComPortKey, QString()));
    CreateHeaderfile = IniFile->ReadBool(MainSection, CreateHeaderfileKey, true);
}

void TQKDevice::SaveIniSettings()
{
    if (!IniFile)
        return;
    IniFile->BeginUpdate();
    if (Views().ComponentsWindow)
        Views().ComponentsWindow->SaveIniSettings(*IniFile);
    if (Views().DiagramWindow)
        Views().DiagramWindow->SaveIniSettings(*IniFile);
    // The port is written only if ComPort was changed directly since the last SetComPort. A port
    // set through SetComPort updates both values and is therefore not saved here.
    if (ComPort != FComPortAtStart)
        IniFile->WriteString(MainSection, ComPortKey, ComPort);
    IniFile->WriteBool(MainSection, CreateHeaderfileKey, CreateHeaderfile);
    IniFile->EndUpdate();
}

void TQKDevice::SetComPort(const QString& Name)
{
    ComPort = Name;
    FComPortAtStart = Name;
}

// ---------------- keyboard ----------------

void TQKDevice::HandleKey(int Key, Qt::KeyboardModifiers Shift)
{
    // Handled before the chart test, so a comment can be entered without a chart and whatever
    // modifiers are held.
    if (Key == Qt::Key_Space)
        Comments().NewComment();
    // The keypad flag is left out of the mask. Otherwise keypad plus and minus would never count
    // as pressed without modifiers, and zooming would not work.
    const Qt::KeyboardModifiers Held =
        Shift & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    const bool Keypad = Shift.testFlag(Qt::KeypadModifier);
    if (!Views().Chart)
        return;
    if (Held == Qt::NoModifier) {
        if (Key == Qt::Key_Left)
            Views().Chart->MoveCursorBy(-OneSecond);
        else if (Key == Qt::Key_Right)
            Views().Chart->MoveCursorBy(OneSecond);
        else if (Key == Qt::Key_Plus && Keypad)
            Views().Chart->ZoomIn();
        else if (Key == Qt::Key_Minus && Keypad)
            Views().Chart->ZoomOut();
    } else if (Held == Qt::ControlModifier) {
        if (Key == Qt::Key_Left)
            Views().Chart->MoveCursorBy(-OneMinute);
        else if (Key == Qt::Key_Right)
            Views().Chart->MoveCursorBy(OneMinute);
    }
}

// ---------------- samples and views ----------------

void TQKDevice::SetGPSTimeOffset(TDateTime Offset)
{
    // NaN has to be caught here: its comparison with the tolerance is false, so it would be stored
    // as the new offset.
    if (!std::isfinite(Offset))
        return;
    // Compares with the last accepted offset, not the last one received, so slow drift still gets
    // through: from 0, offsets of 4 s and 8 s are ignored and 12 s is taken.
    if (std::fabs(Offset - GPSTimeOffset) <= GPSOffsetToleranceDays)
        return;
    GPSTimeOffset = Offset;
    // Without an open log the offset is stored but no pending mark is raised.
    if (LogOpen())
        GPSTimePending.store(1);
}

void TQKDevice::SetComponentsWidth(int Width)
{
    // Repeated calls with the same width skip the pass over all components.
    if (Width == ComponentsWidth)
        return;
    ComponentsWidth = Width;
    for (TQKDevComp* C : Components)
        C->SetCompWidth(Width);
}

QString TQKDevice::InfoPanelText() const
{
    const QString Names = DeviceTypeRow(DeviceType).LongName + QLatin1Char(' ') + DeviceName;
    const QString Ident = QString::number(IdentNo);
    // Without a pressure component there is no depth range to show, so the text goes straight from
    // the names to the identification number.
    if (!PressureComponent)
        return Names + QStringLiteral("      IdentNo.: ") + Ident;
    return Names + QStringLiteral("      ") +
           FormatFloatDot(PressureComponent->FormatStr, PressureComponent->FullScale[0]) +
           QStringLiteral(" m       IdentNo.: ") + Ident;
}

void TQKDevice::UpdateInfoPanel()
{
    if (InfoPanel)
        InfoPanel->SetText(InfoPanelText());
}

void TQKDevice::BringValueWindowsToFront()
{
    for (TQKDevCompMonitoring* C : Channels)
        if (C->ValueWindow)
            C->ValueWindow->SetFocus();
}

// Samples are numbered from 1 and the last is included, so an empty session does nothing. The
// order of Channels matters: a computed channel must stand after its inputs.
void TQKDevice::RecalculateAllSamples()
{
    // Sample by sample: a computed channel reads its inputs' values of the
    // same sample, which its inputs (earlier in the list) have just redone.
    for (int Sample = 1; Sample <= SampleCount; ++Sample)
        for (TQKDevCompMonitoring* C : Channels)
            C->Calibrate(Sample);
}

void TQKDevice::SetOnline(bool Value)
{
    // Stored even without a chart, so the state is right for code that reads the field.
    Online = Value;
    if (Views().Chart)
        Views().Chart->SetOnline(Value);
}

void TQKDevice::CreateDefaultTextFiles()
{
    if (DataFolder.isEmpty())
        return; // never into whatever the working folder is
    const QDir Folder(DataFolder);
    // A failure is only logged, and the second file is still attempted.
    if (!CreateFileIfMissing(Folder.filePath(QStringLiteral("Comments.txt")), CommentsText))
        DebugLog(QStringLiteral("Could not create Comments.txt"));
    if (!CreateFileIfMissing(Folder.filePath(QStringLiteral("Header.txt")), HeaderText))
        DebugLog(QStringLiteral("Could not create Header.txt"));
}
