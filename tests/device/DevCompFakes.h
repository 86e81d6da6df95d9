/*
 * Lets component code run against scripted replies and recorded window calls. TFakeDevice is the
 * hub: a component takes it as its context, sends payloads through SendCommand and fetches the
 * matching reply with LastReply. The form, value window, axis, chart and components window fakes
 * keep what they were told in public fields, which a test reads afterwards. Device state such as
 * the busy flag or the cursor also sits in public fields, set before the step under test. Replies
 * have to be queued with Answer before the component sends, because a payload without a script
 * counts as a time-out.
 */
#pragma once
// A device context without a device, and window fakes, for the component base tests.

#include "comp/QKControllingFormFactory.h"
#include "comp/QKDevComp.h"
#include "comp/QKDeviceContext.h"
#include "core/QKIniFile.h"
#include "core/QKLists.h"
#include "interfaces/QKChartIntf.h"
#include "interfaces/QKComponentsWindowIntf.h"
#include "interfaces/QKForm.h"
#include "interfaces/QKOptionsFormIntf.h"
#include "interfaces/QKValueWindowIntf.h"

#include <QTemporaryDir>
#include <deque>
#include <map>
#include <memory>
#include <vector>

// A form that records what was done with it.
class TFakeForm : public TQKForm
{
  public:
    // Released is an optional list shared by several forms, so that a test can see which form was
    // released and in what order. Owner may be null, as it is for the diagram window.
    TFakeForm(TQKDevComp* Owner, std::vector<TFakeForm*>* Released = nullptr)
        : FOwner(Owner), FReleased(Released)
    {
    }
    TQKDevComp* Component() const override { return FOwner; }
    void SetCaption(const QString& C) override { Caption = C; }
    void Show() override
    {
        ++Shown;
        Hidden = false;
    }
    void Hide() override { Hidden = true; }
    void SetFocus() override { ++Focused; }
    void SetColorStrip(TColor C) override { Strip = C; }
    // Records the release but does not delete the form. The object stays with whoever holds it, so
    // its counters and caption can still be read after a release.
    void Release() override
    {
        ++ReleasedCount;
        if (FReleased)
            FReleased->push_back(this);
    }

    QString Caption;
    int Shown = 0, Focused = 0, ReleasedCount = 0;
    bool Hidden = false;
    TColor Strip = -1;

  private:
    TQKDevComp* FOwner;
    std::vector<TFakeForm*>* FReleased;
};

class TFakeValueWindow : public TQKValueWindowIntf
{
  public:
    void SetValueText(const QString& T) override { Text = T; }
    void SetSizingText(const QString& T) override { Sizing = T; }
    void SetCaption(const QString& C) override { Caption = C; }
    void SetColorStrip(TColor C) override { Strip = C; }
    void SetTextColor(TColor C) override { TextColor = C; }
    // Reads only the left edge. 300 is the fallback when the section has no "ValueLeft" entry, and
    // SavePosition writes the same key, so a saved position comes back on the next read.
    void ReadPosition(TQKIniFile& Ini, const QString& S) override
    {
        Left = Ini.ReadInteger(S, "ValueLeft", 300);
    }
    void SavePosition(TQKIniFile& Ini, const QString& S) override { Ini.WriteInteger(S, "ValueLeft", Left); }
    void SetVisible(bool V) override { Visible = V; }
    void SetFocus() override { ++Focused; }
    // ReleasedCounter is null by default and has to be set before this call.
    // TFakeDevice::CreateValueWindow points it at the device's own count.
    void Release() override { ++*ReleasedCounter; }

    QString Text, Sizing, Caption;
    TColor Strip = -1, TextColor = -1;
    int Left = 0, Focused = 0;
    bool Visible = false;
    int* ReleasedCounter = nullptr;
};

class TFakeSeries : public TQKChartSeriesIntf
{
  public:
    bool Active() const override { return FActive; }
    void SetActive(bool A) override { FActive = A; }
    int LineWidth() const override { return FWidth; }
    // Widths keeps the sequence of changes, so a test can see a line being thickened and then
    // restored. The starting width is not in it, because CreateSeries writes FWidth directly.
    void SetLineWidth(int W) override
    {
        FWidth = W;
        Widths.push_back(W);
    }
    void SetColor(TColor C) override { Color = C; }
    bool FActive = true;
    int FWidth = 1;
    std::vector<int> Widths;
    TColor Color = 0;
};

class TFakeAxis : public TQKChartAxisIntf
{
  public:
    void SetVisible(bool V) override { Visible = V; }
    void SetFormat(const QString& F) override { Format = F; }
    void SetIncrement(double I) override { Increment = I; }
    void SetMinMax(double Lo, double Hi) override
    {
        Min = Lo;
        Max = Hi;
    }
    void SetInverted(bool I) override { Inverted = I; }
    bool Visible = true, Inverted = false;
    QString Format;
    double Increment = 0, Min = 0, Max = 0;
};

class TFakeChart : public TQKChartIntf
{
  public:
    // Only the active state and the line width are taken over from the specification. The chart
    // keeps no pointer to the series, so it does not free it either.
    TQKChartSeriesIntf* CreateSeries(const TQKSeriesSpec& S) override
    {
        auto* R = new TFakeSeries;
        R->FActive = S.Active;
        R->FWidth = S.LineWidth;
        return R;
    }
    // The chart owns its axes. Holding them by unique_ptr keeps a returned pointer valid when the
    // vector grows with a later axis.
    TQKChartAxisIntf* AddCustomAxis(const TQKAxisSpec& S) override
    {
        Axes.push_back(std::make_unique<TFakeAxis>());
        Axes.back()->Inverted = S.Inverted;
        return Axes.back().get();
    }
    void BindSeriesToAxis(TQKChartSeriesIntf*, TQKChartAxisIntf*) override {}
    void UndoZoom() override { ++Unzoomed; }
    std::vector<std::unique_ptr<TFakeAxis>> Axes;
    int Unzoomed = 0;
};

class TFakeComponentsWindow : public TQKComponentsWindowIntf
{
  public:
    void RepaintRow(TQKDevComp&) override { ++Repaints; }
    int Repaints = 0;
};

// The device: answers each payload from a script of replies (in order per
// payload), keeps the state flags the components read, and records calls.
class TFakeDevice : public TQKDeviceContext
{
  public:
    struct TAnswer
    {
        int Result = 1;
        QByteArray Reply;
    };

    explicit TFakeDevice(const QString& IniPath) : Ini(IniPath), Diagram(nullptr) {}

    // Calls with the same payload queue up and do not replace each other. Result defaults to 1,
    // the value for which SendCommand takes the reply over; other values let a test script a
    // failed exchange.
    void Answer(const QByteArray& Payload, const QByteArray& Reply, int Result = 1)
    {
        Script[Payload].push_back({Result, Reply});
    }

    // Takes the next scripted answer for the payload. With replies "a" and "b" queued for one
    // payload, three sends yield "a", "b" and "b" again. The payload is recorded first, so Sent
    // also holds the ones that time out.
    int SendCommand(const QByteArray& Payload) override
    {
        Sent.push_back(Payload);
        auto It = Script.find(Payload);
        if (It == Script.end() || It->second.empty()) {
            // Clearing the reply keeps a caller from reading the answer to an earlier payload
            // after a time-out.
            FLastReply.clear();
            return 5; // time-out
        }
        // This has to be a copy: the pop_front below destroys the front element, and a reference
        // to it would dangle.
        const TAnswer A = It->second.front();
        // The last answer stays in the queue, so a component that polls gets it repeatedly and one
        // Answer call is enough.
        if (It->second.size() > 1)
            It->second.pop_front();
        // With another result the previous reply is left in place, unlike the time-out above,
        // which empties it.
        if (A.Result == 1)
            FLastReply = A.Reply;
        return A.Result;
    }
    QByteArray LastReply() const override { return FLastReply; }
    void DebugLog(const QString& T) override { Log.push_back(T); }
    TQKIniFile& IniFile() override { return Ini; }
    quint16 IdentNo() const override { return 1234; }
    QString IdentStr() const override { return "1234"; }
    quint16 DeviceType() const override { return Type; }
    QString TripCounterName() const override { return "Net"; }
    bool DeviceConnected() const override { return Connected; }
    bool Measuring() const override { return false; }
    bool Replaying() const override { return IsReplaying; }
    bool Busy() const override { return IsBusy; }
    void SetBusy(bool B) override { IsBusy = B; }
    bool ControllingMode() const override { return Controlling; }
    quint8 View() const override { return CurrentView; }
    int SampleCount() const override { return Samples; }
    int CursorSample() const override { return Cursor; }
    TDateTime LastSampleTime() const override { return SampleTime; }
    TQKMessDataList& TimeStamps() override { return Stamps; }
    // Adds up the calls, so RecordSize is the sum over the components created on this device.
    void AddRecordSize(int B) override { RecordSize += B; }
    void RecalculateAllSamples() override { ++Recalculations; }
    void AddAlarm(const QString& T) override { Alarms.push_back(T); }
    void SetRecalcPending(bool P) override { RecalcPending = P; }
    void RestartAfterConfigChange() override { ++Restarts; }
    void SetFileModified(bool M) override { FileModified = M; }
    QList<TQKDevComp*> Components() const override { return Comps; }
    TQKDevComp* PressureComponent() const override { return Pressure; }
    TQKDevCompMonitoring* CurrentChannel() const override { return Current; }
    void SetCurrentChannel(TQKDevCompMonitoring* C) override { Current = C; }
    // Exactly the entry of Comps equal to C ends up selected. A component that was not added to
    // Comps keeps its Selected flag and is merely noted in SelectedComp; null deselects the whole
    // list.
    void SelectComponent(TQKDevComp* C) override
    {
        for (TQKDevComp* X : Comps)
            X->Selected = X == C;
        SelectedComp = C;
    }
    void SelectTimeGraphChannel() override { ++TimeGraphSelections; }
    void SelectPressureGraphChannel() override { ++PressureGraphSelections; }
    int CompTop() const override { return 10; }
    int CompDistance() const override { return 5; }
    int NextRowTop() const override { return NextTop; }
    void SetNextRowTop(int T) override { NextTop = T; }
    TQKForm* CurrentForm() const override { return FCurrentForm; }
    void SetCurrentForm(TQKForm* F) override { FCurrentForm = F; }
    // The getter is const but has to hand out a window that can be changed, hence the cast.
    // ComponentsWindow does the same.
    TQKForm* DiagramWindow() const override { return const_cast<TFakeForm*>(&Diagram); }
    void SetColorPanel(TColor C) override { ColorPanel = C; }
    TQKChartIntf* Chart() const override { return ChartPtr; }
    TQKComponentsWindowIntf* ComponentsWindow() const override
    {
        return const_cast<TFakeComponentsWindow*>(&Rows);
    }
    // The device keeps each value window after its release, so its last text and position can
    // still be checked. All windows count into the one ValueWindowReleases.
    TQKValueWindowIntf* CreateValueWindow() override
    {
        ValueWindows.push_back(std::make_unique<TFakeValueWindow>());
        ValueWindows.back()->ReleasedCounter = &ValueWindowReleases;
        return ValueWindows.back().get();
    }
    // No form is made. The callbacks are kept in LastCallbacks, through which a test can act as
    // the user of the options form; callers get null and have to cope with it.
    TQKOptionsFormIntf* CreateOptionsForm(const TQKOptionsValues&, const TQKOptionsCallbacks& C) override
    {
        LastCallbacks = C;
        return nullptr;
    }
    TQKControllingFormFactory& ControllingFormFactory() override { return Factory; }

    TQKIniFile Ini;
    std::map<QByteArray, std::deque<TAnswer>> Script;
    std::vector<QByteArray> Sent;
    QByteArray FLastReply;
    std::vector<QString> Log, Alarms;
    quint16 Type = 1;
    bool Connected = false, IsReplaying = false, IsBusy = false, Controlling = false;
    // A test that depends on a graph view has to set this first, as the tests of hidden channels
    // do.
    quint8 CurrentView = vwNone;
    int Samples = 0, Cursor = 0, RecordSize = 0, Recalculations = 0, Restarts = 0;
    // NextTop starts at the same 10 that CompTop returns, so the first row is placed at the top of
    // the list.
    int TimeGraphSelections = 0, PressureGraphSelections = 0, NextTop = 10;
    TDateTime SampleTime = 0;
    TQKMessDataList Stamps;
    bool RecalcPending = false, FileModified = false;
    QList<TQKDevComp*> Comps;
    TQKDevComp* Pressure = nullptr;
    TQKDevCompMonitoring* Current = nullptr;
    TQKDevComp* SelectedComp = nullptr;
    TQKForm* FCurrentForm = nullptr;
    // Constructed with a null owner, so Component() returns null for it. That tells it apart from
    // the dialogs of components.
    TFakeForm Diagram;
    TColor ColorPanel = -1;
    // Null until a test supplies a chart such as TFakeChart; the device does not own it.
    TQKChartIntf* ChartPtr = nullptr;
    TFakeComponentsWindow Rows;
    std::vector<std::unique_ptr<TFakeValueWindow>> ValueWindows;
    int ValueWindowReleases = 0;
    TQKOptionsCallbacks LastCallbacks;
    TQKControllingFormFactory Factory;
};
