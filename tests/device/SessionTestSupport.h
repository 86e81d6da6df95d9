/*
 * Replaces the parts around a session device with recording ones, so that a test can check what
 * the session did and in which order. RegisterSessionTestTypes fills the component registry with
 * factories; the components made from it write their decode, status, flag and release events to
 * one shared journal. TSessionDevice installs its own views and comments, which write into records
 * the device itself inherits, so tests read the results straight from the device. Some overrides
 * only record, others also pass the call on to the real class. The journal and the registry are
 * global and outlive a single test, so each test has to start by clearing them.
 */
#pragma once
// Fixtures for the session tests: small component types registered in the
// factory (channels with links, controlling components, buttons), a device
// whose file and view operations record what they were asked, and a search
// display that can cancel.

#include "DeviceTestSupport.h"
#include "QKDeviceViews.h"
#include "QKSearchDevice.h"
#include "comp/QKCommandCodes.h"
#include "comp/QKComponentRegistry.h"
#include "comp/QKDevCompButton.h"
#include "comp/QKDevCompControlling.h"
#include "comp/QKDevCompMonitoring.h"
#include "comp/QKLinkedComponent.h"
#include "interfaces/QKBatteryDisplayIntf.h"
#include "interfaces/QKDeviceScreenIntf.h"

#include <map>
#include <set>
#include <string>
#include <vector>

// What the test components did, in order, across all of them.
struct TCompJournal
{
    std::vector<std::string> Calls; // "decode 110", "status 106", "flags 156 2"
    void Add(const std::string& S) { Calls.push_back(S); }
    // Keeps the journal order and compares plain text from the first character on. "flags 15"
    // therefore also finds "flags 156 2"; add a trailing space to the prefix to select one type
    // number.
    std::vector<std::string> Starting(const std::string& Prefix) const
    {
        std::vector<std::string> R;
        for (const std::string& C : Calls)
            if (C.rfind(Prefix, 0) == 0)
                R.push_back(C);
        return R;
    }
};

inline TCompJournal& Journal()
{
    // One instance shared by all files that include this header, because the function is inline.
    // It keeps its entries from test to test until Calls is cleared.
    static TCompJournal J;
    return J;
}

// The links a test component received.
class TLinks : public TQKLinkedComponent
{
  public:
    // Accepts any link and target, null included; a second call for the same link replaces the
    // first target. The targets are not owned.
    bool SetLink(TCompLink Link, TQKDevComp* Target) override
    {
        Links[Link] = Target;
        return true;
    }
    TQKDevComp* GetLink(TCompLink Link) const override
    {
        auto It = Links.find(Link);
        // Looks up without inserting, so asking for a link that was not set gives null and leaves
        // Links unchanged for tests that count its entries.
        return It == Links.end() ? nullptr : It->second;
    }
    void InitFromInputs() override { ++Inits; }
    std::map<TCompLink, TQKDevComp*> Links;
    int Inits = 0;
};

inline std::string TypeName(quint16 T)
{
    return std::to_string(T);
}

// A channel: one information query (computed channels ask nothing), one raw
// word per sample at the payload position of its information reply.
class TSessionChannel : public TQKDevCompMonitoring, public TLinks
{
  public:
    static TQKChannelDefaults Defaults(quint16 Type)
    {
        TQKChannelDefaults D;
        D.CompType = Type;
        D.ClassName = "TQK" + QString::number(Type);
        D.CompName = "Channel " + QString::number(Type);
        // Numbers from 32767 up are the computed channels, which draw no current; the same limit
        // decides in QueryConfiguration whether anything is sent.
        D.CurrentDraw = Type < 32767 ? 1.5 : 0.0;
        D.CoefCounts = {2};
        D.RawCount = 1;
        return D;
    }
    TSessionChannel(TQKDeviceContext& Device, quint16 Type) : TQKDevCompMonitoring(Device, Defaults(Type))
    {
        // The query runs during construction, so creating a channel already causes traffic and
        // waits for the reply. A virtual call in a constructor stays at this class, so a class
        // derived from this one cannot change the query made here.
        QueryConfiguration();
        // Two bytes for the one raw word. They are added even if the query failed or the channel
        // is computed.
        Device.AddRecordSize(2);
    }
    ~TSessionChannel() override { Journal().Add("free " + TypeName(CompType)); }
    bool QueryConfiguration() override
    {
        // A computed channel reports success without sending, and its DataPos stays 0.
        if (CompType >= 32767)
            return true;
        if (!SendAndRecord(CommandPayload(cmdGetInfo), rcInfo))
            return false;
        const QByteArray Reply = Device.LastReply();
        // The reply is the address word, the code and then the position, so the position is the
        // fourth byte, index 3. A shorter reply gives 0, which means no position.
        DataPos = Reply.size() >= 4 ? static_cast<quint8>(Reply.at(3)) : 0;
        return true;
    }
    void DecodeData(const QByteArray& Data) override
    {
        // Journalled before the value is stored, and also for channels without a position, so the
        // journal shows the decode order of all channels.
        Journal().Add("decode " + TypeName(CompType));
        TMessData& D = Values[Values.Add()];
        // Positions count from 1 and DataPos is relative to the first two bytes: DataPos 1 reads
        // the word at bytes 3 and 4. Without a position the sample is still added, with the value
        // 0.
        D.Raw1 = DataPos ? GetWordBE(Data, 2 + DataPos) : 0;
        D.Value = D.Raw1;
    }
    void HandleStatus(const QByteArray&) override { Journal().Add("status " + TypeName(CompType)); }
    void StatusFlagsChanged(quint8 Old) override
    {
        // Old is the flag value before the change. std::to_string writes it as a number, so type
        // 156 with old flags 2 gives "flags 156 2".
        Journal().Add("flags " + TypeName(CompType) + " " + std::to_string(Old));
    }
    quint8 DataPos = 0;
};

// The battery row: records what the device shows on it.
class TSessionBattery : public TSessionChannel, public TQKBatteryDisplayIntf
{
  public:
    // 32767 is the first computed number, so the battery row sends no query, yet it still journals
    // its decodes as a channel does.
    explicit TSessionBattery(TQKDeviceContext& Device) : TSessionChannel(Device, 32767) {}
    void ShowBatteryDisplay(const TQKBatteryDisplay& D) override { Shown.push_back(D.Voltage); }
    void ClearBatteryDisplay() override { ++Cleared; }
    std::vector<QString> Shown;
    int Cleared = 0;
};

class TSessionControlling : public TQKDevCompControlling, public TLinks
{
  public:
    // Adds no query and no record size of its own, unlike TSessionChannel. The braces fill the
    // defaults in their declared order, with 2.0 as the last value.
    TSessionControlling(TQKDeviceContext& Device, quint16 Type)
        : TQKDevCompControlling(Device, {Type, "TQK" + QString::number(Type), "Comp", "", clBlack, 2.0})
    {
    }
    ~TSessionControlling() override { Journal().Add("free " + TypeName(CompType)); }
    void HandleStatus(const QByteArray&) override { Journal().Add("status " + TypeName(CompType)); }
    void StatusFlagsChanged(quint8 Old) override
    {
        Journal().Add("flags " + TypeName(CompType) + " " + std::to_string(Old));
    }
};

class TSessionButton : public TQKDevCompButton, public TLinks
{
  public:
    TSessionButton(TQKDeviceContext& Device, quint16 Type)
        : TQKDevCompButton(Device, {Type, "TQK" + QString::number(Type), "Button", "", clBlack, 0.0})
    {
    }
    // The release is the one event this class journals; it has no status or flag override.
    ~TSessionButton() override { Journal().Add("free " + TypeName(CompType)); }
};

inline bool IsButtonType(quint16 T)
{
    static const std::set<quint16> Buttons = {32782, 32783, 32784, 32785, 32786, 32787, 32791, 32795, 32798};
    return Buttons.count(T) > 0;
}

inline bool IsChannelType(quint16 T)
{
    static const std::set<quint16> Controlling = {105, 129, 130, 139, 140, 148, 152, 153,
                                                  155, 156, 157, 158, 159, 160, 161, 162};
    // A channel is whatever is in neither list, so numbers without a class, such as 170, also
    // count as channels here. A new controlling type must be added to the list above or it is
    // registered as a channel.
    return !IsButtonType(T) && Controlling.count(T) == 0;
}

// Every number with a class gets a test class; 170 and the rest stay unknown.
inline void RegisterSessionTestTypes()
{
    // Starts from an empty registry, so factories left by an earlier test cannot remain for
    // numbers that are not registered below.
    QKComponentRegistry::Clear();
    std::vector<quint16> Types;
    for (int T = 100; T <= 169; ++T)
        Types.push_back(quint16(T));
    for (int T = 32767; T <= 32799; ++T)
        Types.push_back(quint16(T));
    Types.push_back(171);
    Types.push_back(184);
    for (quint16 T : Types) {
        // Tested first because IsChannelType is also true for 32767, which would make the battery
        // a plain channel. The other factories capture T by value, as they run long after this
        // loop has ended.
        if (T == 32767)
            QKComponentRegistry::Register(T, [](TQKDeviceContext& D) { return new TSessionBattery(D); });
        else if (IsButtonType(T))
            QKComponentRegistry::Register(T, [T](TQKDeviceContext& D) { return new TSessionButton(D, T); });
        else if (IsChannelType(T))
            QKComponentRegistry::Register(T, [T](TQKDeviceContext& D) { return new TSessionChannel(D, T); });
        else
            QKComponentRegistry::Register(T,
                                          [T](TQKDeviceContext& D) { return new TSessionControlling(D, T); });
    }
}

// What the session asked of the views and of the screen.
struct TSessionViewsRecord
{
    int ControllingModes = 0, CalsRefreshed = 0;
    std::vector<quint8> Views;
    std::vector<QString> AlarmWindowTexts;
};

// The views with the view switches and the screen's alarm window recorded.
class TSessionViews : public TQKDeviceViews
{
  public:
    TSessionViews(TQKDevice& Device, TSessionViewsRecord& Record)
        : TQKDeviceViews(Device), FScreen(Record), R(Record)
    {
        // FScreen is a member, so the screen lives exactly as long as the views that point to it.
        // It is set in the body, after the member has been constructed.
        Screen = &FScreen;
    }
    void SwitchView(quint8 V) override
    {
        // Recorded before the call is passed on, so switches made from inside the base call come
        // after this one in Views.
        R.Views.push_back(V);
        TQKDeviceViews::SwitchView(V);
    }
    void EnterControllingMode() override
    {
        ++R.ControllingModes;
        TQKDeviceViews::EnterControllingMode();
    }
    // Only counted; the real refresh does not run.
    void RefreshCals() override { ++R.CalsRefreshed; }

  private:
    // A screen without windows: the create functions return null and Confirm answers no, so a
    // session under test takes the path of a refused question. Alarm texts are the one thing it
    // records.
    struct TScreen : TQKDeviceScreenIntf
    {
        explicit TScreen(TSessionViewsRecord& Record) : R(Record) {}
        void SetComponentsCaption(const QString&) override {}
        void ShowComponentWindows() override {}
        void HideComponentWindows() override {}
        void ShowAlarmWindow(const QString& Text) override { R.AlarmWindowTexts.push_back(Text); }
        void FreeAlarmWindow() override {}
        TQKValueWindowIntf* CreateValueWindow() override { return nullptr; }
        TQKOptionsFormIntf* CreateOptionsForm(const TQKOptionsValues&, const TQKOptionsCallbacks&) override
        {
            return nullptr;
        }
        bool Confirm(const QString&) override { return false; }
        void ShowBatteryOptions() override {}
        void SetGPSPanelVisible(bool) override {}
        TSessionViewsRecord& R;
    } FScreen;
    TSessionViewsRecord& R;
};

// What the session asked of the comments.
struct TSessionCommentsRecord
{
    int CommentsCleared = 0;
    std::vector<quint8> CommentKinds;
    std::vector<QString> CommentTexts;
};

// The comments with the session's comments recorded instead of written.
class TSessionComments : public TQKDeviceComments
{
  public:
    // The using line below keeps the base class's other AddComment overloads visible, which the
    // override would otherwise hide.
    TSessionComments(TQKDevice& Device, TSessionCommentsRecord& Record) : TQKDeviceComments(Device), R(Record)
    {
    }
    using TQKDeviceComments::AddComment;
    int AddComment(quint8 Kind, const QString& Text, TDateTime) override
    {
        R.CommentKinds.push_back(Kind);
        R.CommentTexts.push_back(Text);
        // The index of the text just added, which EditComment takes later. The first comment gets
        // 0, the second 1.
        return static_cast<int>(R.CommentTexts.size()) - 1;
    }
    void EditComment(int Index, const QString& Append) override
    {
        // An index outside the recorded texts is ignored: with two comments, 1 is edited while -1
        // and 2 do nothing.
        if (Index >= 0 && Index < static_cast<int>(R.CommentTexts.size()))
            R.CommentTexts[Index] += Append;
    }
    // Leaves the recorded texts in place, so a test can still see the comments made before the
    // clearing and their indexes stay valid.
    void ClearComments() override { ++R.CommentsCleared; }

  private:
    TSessionCommentsRecord& R;
};

// The device with its file operations, its views, its screen and its
// comments recorded.
class TSessionDevice : public TQKDevice, public TSessionViewsRecord, public TSessionCommentsRecord
{
  public:
    TSessionDevice()
    {
        // The device is passed twice, once as the device and once as the record it inherits. The
        // record bases are already constructed when this body runs.
        SetViews(std::make_unique<TSessionViews>(*this, *this));
        SetComments(std::make_unique<TSessionComments>(*this, *this));
    }
    // Views names the record of view switches here.
    using TSessionViewsRecord::Views;
    TQKDeviceViews& DeviceViews() { return TQKDevice::Views(); }
    void OpenOnlineLog() override
    {
        ++LogsOpened;
        TQKDevice::OpenOnlineLog();
    }
    void WriteSimFile() override { ++SimFilesWritten; }
    bool SimFileKnown() const override { return SimKnown; }
    void WriteGapRecord(qint64 LastRx, qint64 Now, int Wrap) override
    {
        // The cast drops the fraction, so Gaps holds whole intervals: 3500 ms at an interval of
        // 1000 ms gives 3. Interval must not be 0 here.
        Gaps.push_back(static_cast<int>((Now - LastRx) / Interval));
        TQKDevice::WriteGapRecord(LastRx, Now, Wrap);
    }
    // Only counted, as with WriteSimFile, while OpenOnlineLog and WriteGapRecord also do the real
    // work.
    void CloseLog() override { ++LogsClosed; }
    void SetSimulatorActive(bool Active) override
    {
        // Without a SimActivate handler the request has no effect.
        if (SimActivate)
            SimActivate(Active);
    }

    std::function<void(bool)> SimActivate;
    bool SimKnown = false;
    int LogsOpened = 0, LogsClosed = 0, SimFilesWritten = 0;
    std::vector<int> Gaps;
};

// What the search showed; cancels after a number of status texts when asked.
class TRecordingSearchUi : public TQKSearchUi
{
  public:
    void SetStatusText(const QString& Text) override
    {
        Texts.push_back(Text);
        // Texts is not emptied between searches, so CancelAfter counts the texts of all searches
        // together. With 3, the third text cancels, and so does each later one; 0 switches this
        // off. Search is null until SearchStarted has been called, hence the last condition.
        if (CancelAfter > 0 && static_cast<int>(Texts.size()) >= CancelAfter && Search)
            Search->Cancel();
    }
    void StepProgress() override { ++Steps; }
    void ShowPorts(const QStringList& P, int Index) override
    {
        Ports = P;
        Selected.push_back(Index);
    }
    void HidePorts() override { ++Hidden; }
    void SearchStarted(TQKSearchDevice& S) override
    {
        Search = &S;
        ++Searches;
    }

    std::vector<QString> Texts;
    QStringList Ports;
    std::vector<int> Selected;
    int Steps = 0, Hidden = 0;
    int CancelAfter = 0;
    int Searches = 0;
    // The search started last; it is not owned and is not reset when that search ends.
    TQKSearchDevice* Search = nullptr;
};

// A configuration reply: address, code 1, the type numbers.
inline QByteArray ConfigReplyPayload(quint16 DeviceType, std::initializer_list<int> Types)
{
    // For device type 1 with the single type 106 this gives 00 01 01 00 6A.
    QByteArray R = WordToBE(DeviceType) + char(1);
    for (int T : Types)
        R += WordToBE(quint16(T));
    return R;
}

// The information reply of a test channel: its data position.
inline QByteArray InfoReplyPayload(quint16 Type, quint8 Pos)
{
    // Pos lands in the fourth byte, where TSessionChannel::QueryConfiguration reads it.
    return WordToBE(Type) + char(rcInfo) + char(Pos);
}
