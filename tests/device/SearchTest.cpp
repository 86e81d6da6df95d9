// The search over the machine's serial ports: probes, their results and
// texts, the order of the ports, ports that cannot be opened, no ports.

#include "SessionPtyFixture.h"

namespace {

const QByteArray IdentifyFrame = Bytes({5, 0, 0, 0, 5});

class SearchTest : public SessionPtyTest
{
  protected:
    // Runs a whole search on the fixture's port and returns once it has found a unit or was
    // cancelled. The port's data must reach the device before Start, or no probe would see its
    // reply.
    bool Search(const QString& Preferred, int* Wrap = nullptr)
    {
        TQKSearchDevice S;
        S.SetUi(&Ui);
        S.Init(0, Preferred, Device.Serial.get(), {}, [this] { return Device.ProbeDevice(); });
        Device.Serial->OnData = [this] { Device.SerialDataReceived(); };
        S.Start();
        if (Wrap)
            *Wrap = S.WrapCount;
        return S.Found;
    }
};

} // namespace

TEST_F(SearchTest, FindsTheInstrumentOnTheSecondPortAfterSixProbesOnTheFirst)
{
    UnitB.Answering = true;
    // The preferred name is not among the ports, so the search begins with the first one.
    EXPECT_TRUE(Search("ttyNotThere"));
    EXPECT_EQ(Device.Serial->PortName(), PtyB.slavePath());
    EXPECT_TRUE(Device.Serial->PortOpen());
    EXPECT_EQ(UnitA.Frames, std::vector<QByteArray>(6, IdentifyFrame)) << "six probes, byte for byte";
    EXPECT_EQ(UnitB.Frames, std::vector<QByteArray>{IdentifyFrame});
    // Six "No Data..." texts from the first port and one success from the second; the steps below
    // count the same seven probes.
    ASSERT_EQ(Ui.Texts.size(), 7u);
    EXPECT_EQ(Ui.Texts[0], "No Data...");
    EXPECT_EQ(Ui.Texts[6], "Underwater Unit found.");
    EXPECT_EQ(Ui.Selected, (std::vector<int>{0, 1}));
    EXPECT_EQ(Ui.Steps, 7);
    EXPECT_EQ(GetWordBE(Device.LastReply, 4), 1) << "the identify reply stays for the caller";
}

TEST_F(SearchTest, StartsAtThePreferredPort)
{
    UnitB.Answering = true;
    EXPECT_TRUE(Search(PtyB.slavePath()));
    EXPECT_TRUE(UnitA.Frames.empty());
    // Index 1 is the only one selected: the first port is not even visited.
    EXPECT_EQ(Ui.Selected, std::vector<int>{1});
}

TEST_F(SearchTest, APortThatCannotBeOpenedDoesNotStopTheSearch)
{
    UnitB.Answering = true;
    // The first entry does not exist, so the search has to move on after a failed opening.
    Ports = {"/dev/pts/velmora-missing", PtyB.slavePath()};
    EXPECT_TRUE(Search(QString()));
    EXPECT_EQ(Device.Serial->PortName(), PtyB.slavePath());

    // Held by another link of the program (a second port object on it).
    Device.Serial->Close();
    Ports = {PtyA.slavePath(), PtyB.slavePath()};
    TSerialC Other;
    Other.Baudrate = 4800;
    Other.SetPort(PtyA.slavePath());
    Other.Open();
    EXPECT_TRUE(Search(QString()));
    EXPECT_EQ(Device.Serial->PortName(), PtyB.slavePath());
    // Either outcome for the held port is accepted: no probes if it cannot be opened a second
    // time, or up to the usual six if it can. Only the end on the second port is fixed.
    EXPECT_LE(UnitA.Frames.size(), 6u);
}

struct TStatusCase
{
    const char* Name;
    QByteArray Reply;
    quint8 Result;
    QString Text;
};

class SearchProbeResults : public SearchTest, public ::testing::WithParamInterface<TStatusCase>
{
};

// Calls ProbeDevice directly, without a search, so one reply gives one result.
TEST_P(SearchProbeResults, MapTheReplyToAResultAndItsText)
{
    Device.Serial->SetPort(PtyA.slavePath());
    Device.Serial->Open();
    ASSERT_TRUE(Device.Serial->PortOpen());
    UnitA.Answering = true;
    // Replaces the unit's own answer with the case's frame; an empty one stands for silence.
    UnitA.Override = [](const QByteArray&, std::vector<QByteArray>& R) {
        R = {GetParam().Reply};
        return true;
    };
    Device.Serial->OnData = [this] { Device.SerialDataReceived(); };
    EXPECT_EQ(Device.ProbeDevice(), GetParam().Result);
    // Must hold after every outcome, silence included, so that the next probe does not find an old
    // request.
    EXPECT_EQ(Device.PendingRequest, 255);
    EXPECT_EQ(TQKSearchDevice::StatusText(GetParam().Result), GetParam().Text);
}

// In a reply of code 3 the data byte selects the result: 1, 2 and 4 give 2, 3 and 4, and an
// unlisted 7 counts as no data. A code 1 reply needs its data bytes; without them it is no find
// either.
INSTANTIATE_TEST_SUITE_P(
    Replies, SearchProbeResults,
    ::testing::Values(
        TStatusCase{"Found", ReplyFrame(1, Bytes({0, 3, 0, 9})), 1, "Underwater Unit found."},
        TStatusCase{"UnitNoData", ReplyFrame(3, Bytes({1})), 2, "Underwater Unit: No Data..."},
        TStatusCase{"ShortCircuit", ReplyFrame(3, Bytes({2})), 3, "Single Conductor Cable: Short Circuit..."},
        TStatusCase{"InvalidData", ReplyFrame(3, Bytes({4})), 4, "Underwater Unit: Invalid Data..."},
        TStatusCase{"OtherStatus", ReplyFrame(3, Bytes({7})), 0, "No Data..."},
        TStatusCase{"ShortReply", ReplyFrame(1), 0, "No Data..."},
        TStatusCase{"Silence", QByteArray(), 0, "No Data..."}),
    [](const auto& Info) { return std::string(Info.param.Name); });

TEST_F(SearchTest, StatusRepliesAreShownASecondEachThenTheNextPortIsTried)
{
    UnitA.Answering = true;
    UnitA.Override = [](const QByteArray&, std::vector<QByteArray>& R) {
        R = {ReplyFrame(3, Bytes({2}))};
        return true;
    };
    UnitB.Answering = true;
    // Time comes from the test clock. Six status texts of 1000 ms each give at least 6000 ms;
    // other waits may add to that.
    const qint64 Begin = Clock.Now;
    EXPECT_TRUE(Search(QString()));
    EXPECT_EQ(UnitA.Frames.size(), 6u);
    EXPECT_EQ(std::count(Ui.Texts.begin(), Ui.Texts.end(), "Single Conductor Cable: Short Circuit..."), 6);
    EXPECT_GE(Clock.Now - Begin, 6 * 1000);
}

TEST_F(SearchTest, WithoutPortsItKeepsLookingUntilCancelled)
{
    Ports.clear();
    // With no ports the search has no end of its own, so the third text triggers the cancel.
    Ui.CancelAfter = 3;
    EXPECT_FALSE(Search(QString()));
    EXPECT_EQ(Ui.Texts, std::vector<QString>(3, "No Comport..."));
    EXPECT_GE(Ui.Hidden, 1);
}

TEST_F(SearchTest, TheFirstPassReportsTheTimeSinceTheStart)
{
    UnitB.Answering = true;
    std::vector<std::pair<int, double>> Events;
    TQKSearchDevice S;
    S.SetUi(&Ui);
    // The start tick is put 5000 ms into the past, so the reported time must include what passed
    // before the search began.
    const qint64 StartTick = Clock.Now - 5000;
    S.Init(
        StartTick, PtyB.slavePath(), Device.Serial.get(),
        [&](quint8 Kind, TDateTime Elapsed) {
            Events.push_back({Kind, Elapsed});
        },
        [this] { return Device.ProbeDevice(); });
    Device.Serial->OnData = [this] { Device.SerialDataReceived(); };
    S.Start();
    ASSERT_TRUE(S.Found);
    ASSERT_EQ(Events.size(), 1u);
    EXPECT_EQ(Events[0].first, 0);
    // Elapsed is a fraction of a day; 86400000 turns it into milliseconds, with 1 ms allowed for
    // rounding.
    EXPECT_NEAR(Events[0].second * 86400000.0, double(Clock.Now - StartTick), 1.0);
}

TEST(SearchPortOrder, NextPortFollowsTheNewListOrTheOldPlace)
{
    QStringList Listed = {"ttyQA", "ttyQB", "ttyQC"};
    // The lister reads Listed by reference, so each new list assigned below is what the next
    // selection sees.
    SetSerialPortLister([&Listed] { return Listed; });
    TSerialC Serial;
    TRecordingSearchUi Ui;
    TQKSearchDevice S;
    S.SetUi(&Ui);
    // The callbacks can stay empty because Start is not called; only the choice of port is tested.
    S.Init(0, "ttyQB", &Serial, {}, {});

    S.SelectStartPort();
    EXPECT_EQ(Serial.PortName(), "ttyQB");
    S.SelectNextPort();
    EXPECT_EQ(Serial.PortName(), "ttyQC");
    S.SelectNextPort();
    EXPECT_EQ(Serial.PortName(), "ttyQA") << "wraps after the last";

    // The current port is ttyQA at place 0. It is missing from the new list, so place 0 + 1 gives
    // ttyQY, although ttyQC is still listed.
    Listed = {"ttyQX", "ttyQY", "ttyQC"}; // the current port is gone
    S.SelectNextPort();
    EXPECT_EQ(Serial.PortName(), "ttyQY") << "the old place + 1";
    // The old place is now 1, and 1 + 1 lies beyond a list of one.
    Listed = {"ttyQX"};
    S.SelectNextPort();
    EXPECT_EQ(Serial.PortName(), "ttyQX") << "past the end: the first";
    Listed.clear();
    S.SelectNextPort();
    EXPECT_EQ(Ui.Hidden, 1);
    // The lister outlives this test and refers to the local Listed, so it must be replaced before
    // that goes out of scope.
    SetSerialPortLister({});
}
