// What the protocol dialogs show of one record: the values that apply to
// its kind of mission, the messages of its flags in its language, and the
// captions in its depth unit.

#include "protocols/QKProtocolDetail.h"

#include <gtest/gtest.h>

namespace {

using namespace QKProtocolDetail;

// One record and what its dialog must show, shared by the 140 and 155 tables. Texts pairs a
// label's name with its expected text, and labels left out of it are not checked, so a case lists
// only what its mode or flags should change.
struct TLabelCase
{
    const char* What;
    quint8 Mode, Flags;
    bool German;
    std::vector<std::pair<const char*, const char*>> Texts;
    TDetailColour MessageColour;
};

TEST(ProtocolDetail, TheWaterSamplersMessagesAndUnitsFollowTheRecord)
{
    // Flag 0x02 fills laMeldung1, 0x04 laMeldung2 and 0x08 laMeldung3, so 0x0A sets the first and
    // third and leaves the second empty. In the metres case the air pressure of 10 is shown as
    // 10.20, while the zero offset stays at 1.50.
    const TLabelCase Cases140[] = {
        {"no flag",
         0x00,
         0x00,
         false,
         {{"laMeldung1", ""}, {"laMeldung2", "operation o.k."}, {"laAirP", "10.00"}},
         TDetailColour::Green},
        {"German in metres",
         0xC0,
         0x0A,
         true,
         {{"laMeldung1", "v_max \u00FCberschritten"},
          {"laMeldung2", ""},
          {"laMeldung3", "Akku leer"},
          {"laAirP", "10.20"},
          {"laZeroP", "1.50"}},
         TDetailColour::Red},
        {"end depth missing",
         0x00,
         0x04,
         false,
         {{"laMeldung2", "end pressure missing"}},
         TDetailColour::Red},
    };
    for (const TLabelCase& C : Cases140) {
        SCOPED_TRACE(C.What);
        P140Row R;
        R.Mode = C.Mode;
        R.Flags = C.Flags;
        R.AirPressure = 10;
        R.ZeroOffset = 1.5f;
        const TQKProtocolDetail D = Detail140(R, C.German);
        for (const auto& [Name, Text] : C.Texts)
            EXPECT_EQ(D.Text(Name), QString::fromUtf8(Text)) << Name;
        // The colour is read from laMeldung2 even where its text is empty, as in the German case,
        // so it has to follow the flags as a whole and not that label's own message.
        EXPECT_EQ(D.Colour("laMeldung2"), C.MessageColour);
    }

    // Unlike the 140, this sampler gathers its messages in laMeldung1, each with a leading space:
    // 0x14 is 0x04 plus 0x10 and gives two in a row. The text for no flags has no such space. A
    // dash stands for a value that does not apply to the kind of mission.
    const TLabelCase Cases155[] = {
        {"depth programming",
         0x00,
         0x00,
         false,
         {{"laUeberschr", "Depth Programming"},
          {"laStartD_S", "30.00"},
          {"laStartT_S", "-"},
          {"laRunT_S", "-"},
          {"laStartT_I", "08:46:10"},
          {"laMeldung1", "operation o.k."}},
         TDetailColour::Green},
        {"time programming",
         0x08,
         0x14,
         false,
         {{"laUeberschr", "Time Programming"},
          {"laStartD_S", "-"},
          {"laEndD_S", "-"},
          {"laStartT_S", "08:45:00"},
          {"laRunT_S", "02:30:00"},
          {"laMeldung1", " end pressure missing end time missing"}},
         TDetailColour::Red},
        {"German spot sample",
         0x50,
         0x02,
         true,
         {{"laUeberschr", "Punktprobe"},
          {"laStartD_S", "-"},
          {"laMeldung1", " v_max \u00FCberschritten"},
          {"laFilling", "73"}},
         TDetailColour::Red},
    };
    for (const TLabelCase& C : Cases155) {
        SCOPED_TRACE(C.What);
        // Every case gets the same depths and times, so a dash can only come from the mode: the
        // start depth of 30 is set for time programming too, yet must not appear there.
        P155Row R;
        R.Mode = C.Mode;
        R.Flags = C.Flags;
        R.StartDepth = 30;
        R.StartTimeNominal = EncodeTime(8, 45, 0, 0);
        R.StartTimeActual = EncodeTime(8, 46, 10, 0);
        R.RuntimeNominal = EncodeTime(2, 30, 0, 0);
        R.Filling = 73;
        const TQKProtocolDetail D = Detail155(R, C.German);
        for (const auto& [Name, Text] : C.Texts)
            EXPECT_EQ(D.Text(Name), QString::fromUtf8(Text)) << Name;
        EXPECT_EQ(D.Colour("laMeldung1"), C.MessageColour);
    }

    const QList<TQKDetailLabel> German = Captions155(true, true, 0x10);
    // Looks a caption up by name and returns a marker when there is none, so a missing label
    // cannot be mistaken for one with an empty text. Both returns must have the same type for the
    // lambda's return type to be deduced, hence the explicit QString.
    auto Caption = [&German](const char* Name) {
        for (const TQKDetailLabel& L : German)
            if (L.Name == QLatin1String(Name))
                return L.Text;
        return QString("<none>");
    };
    EXPECT_EQ(Caption("caAirP"), "Luftdruck [m]:");
    EXPECT_EQ(Caption("caStartT"), "Startzeit:");
    EXPECT_EQ(Caption("caProgEndT"), "Programmende:");
    EXPECT_EQ(Caption("caEndT"), "<none>") << "155 has the programme end instead";
    // This one is found by position, so putting another caption ahead of it would break the check.
    EXPECT_EQ(Captions140(false, false).at(1).Text, "Air Pressure [dbar]:");
}

// As in the label cases, only the listed texts are compared. The two flags are the expected
// visibility of the panels, in the order in which the detail holds them.
struct T156Case
{
    const char* What;
    quint8 Mode, State;
    std::vector<std::pair<const char*, const char*>> Texts;
    bool EarlyPanel, ExternalPanel;
};

TEST(ProtocolDetail, TheInjectionSamplerShowsWhatItsModeAndStateApplyTo)
{
    // Mode bit 0x08 selects time programming and 0x02 early flushing, so 0x0A is both. The third
    // case keeps that mode and sets state bit 0x01, which alone turns the nominal times into
    // dashes and shows the external panel. Mode 0x04 has none of the top three bits set and still
    // reads as double volume, while 0x20 means no flushing, which blanks the flushing values and
    // hides the early panel.
    const T156Case Cases[] = {
        {"depth programming, double volume",
         0x04,
         0x00,
         {{"laUeberschr", "Depth Programming"},
          {"laPIn_S", "100.0"},
          {"laTIn_S", "-"},
          {"laStartTFl_S", "-"},
          {"laStartPFl_I", "12.5"},
          {"laStartPFl_S", ""},
          {"laFlushingMode", "Flushing Cycle with Double Volume"},
          {"laEarlyFlushing", "No Early Flushing Cycle"},
          {"laMeldung1", "operation o.k."}},
         true,
         false},
        {"time programming with early flushing",
         0x0A,
         0x00,
         {{"laUeberschr", "Time Programming"},
          {"laStartTFl_S", "22:05:00"},
          {"laTIn_S", "23:00:00"},
          {"laEarlyFlushing", "Early Flushing Cycle"}},
         true,
         false},
        {"externally triggered",
         0x0A,
         0x01,
         {{"laStartTFl_S", "-"}, {"laTIn_S", "-"}, {"laPIn_I", "101.5"}},
         true,
         true},
        {"no flushing cycle, failed",
         0x30,
         0x0C,
         {{"laUeberschr", "Motion Dependent Sample"},
          {"laStartPFl_I", "-"},
          {"laEndTFl_I", "-"},
          {"laFlushingMode", "No Flushing Cycle"},
          {"laMeldung1", " operation failed battery discharged"}},
         false,
         false},
        {"single volume, deactivated",
         0x40,
         0x10,
         {{"laFlushingMode", "Flushing Cycle with Single Volume"},
          {"laMeldung1", " sampler manually deactivated"}},
         true,
         false},
    };
    for (const T156Case& C : Cases) {
        SCOPED_TRACE(C.What);
        P156Row R;
        R.Mode = C.Mode;
        R.State = C.State;
        R.Date = EncodeDate(2026, 7, 14);
        R.FlushStartPressure = 12.5f;
        R.FlushStartTimeNominal = EncodeTime(22, 5, 0, 0);
        R.InjectionPressureNominal = 100;
        R.InjectionPressureActual = 101.5f;
        R.InjectionTimeNominal = EncodeTime(23, 0, 0, 0);
        const TQKProtocolDetail D = Detail156(R);
        for (const auto& [Name, Text] : C.Texts)
            EXPECT_EQ(D.Text(Name), QString::fromUtf8(Text)) << Name;
        EXPECT_EQ(D.Text("laDateOfOperation"), "07-14-2026");
        // Must stop the test on a mismatch, because the next two lines index the list.
        ASSERT_EQ(D.Panels.size(), 2);
        EXPECT_EQ(D.Panels[0].Visible, C.EarlyPanel);
        EXPECT_EQ(D.Panels[1].Visible, C.ExternalPanel);
        // The mask covers the failed, battery and deactivated bits. State 0x01, the external
        // trigger, lies outside it and stays green.
        EXPECT_EQ(D.Colour("laMeldung1"), C.State & 0x1C ? TDetailColour::Red : TDetailColour::Green);
    }
    // 0x18 sets both 0x08 and 0x10, and the time bit wins.
    EXPECT_EQ(ProgramKind(0x18), 2) << "time programming goes first";
    EXPECT_TRUE(Detail156(P156Row{}).Emptied().Text("laUeberschr").isEmpty());
}

} // namespace
