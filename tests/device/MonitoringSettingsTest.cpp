// A channel's settings: read with their defaults, written back only when changed.
#include "DevCompFakes.h"
#include "DevCompTestTypes.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

const QString Section = "1234TQK110";

class MonitoringSettingsTest : public ::testing::Test
{
  protected:
    QTemporaryDir Dir;
    QString Path() const { return Dir.filePath("Velmora3.INI"); }
    std::unique_ptr<TFakeDevice> Device = std::make_unique<TFakeDevice>(Path());

    QStringList KeysOnDisk() const
    {
        TQKIniFile Ini(Path());
        return Ini.ReadSection(Section);
    }
};

} // namespace

TEST_F(MonitoringSettingsTest, MissingKeysTakeTheTypeDefaults)
{
    TQKTest110 C(*Device);
    EXPECT_TRUE(C.Visible);
    EXPECT_TRUE(C.RowVisible);
    EXPECT_TRUE(C.LineVisible);
    EXPECT_FALSE(C.LineInverted);
    EXPECT_EQ(C.CompColor, clRed);
    EXPECT_EQ(C.PenWidth, 2);
    EXPECT_EQ(C.FilterNo, 0);
    EXPECT_EQ(C.Filter1Range, 10);
    EXPECT_EQ(C.Decimals, 3);
    EXPECT_EQ(C.FormatStr, "0.000");
    EXPECT_DOUBLE_EQ(C.Increment, 0.001);
    EXPECT_FALSE(C.DoAlarmHigh);
    EXPECT_EQ(C.ValueWindow, nullptr);
    EXPECT_EQ(C.MenuItem->Caption, "Temperature  [°C]");
    EXPECT_EQ(Device->Current, &C) << "the first channel with a visible line becomes current";
}

TEST_F(MonitoringSettingsTest, StoredKeysAreReadAndOutOfTableValuesLimited)
{
    {
        TQKIniFile Ini(Path());
        Ini.WriteInteger(Section, "GraphColor", 0x00FF00);
        Ini.WriteInteger(Section, "PenWidth", 4);
        Ini.WriteBool(Section, "LineInverted", true);
        Ini.WriteInteger(Section, "FilterNo", 1);
        Ini.WriteInteger(Section, "Filter1Range", 1);
        Ini.WriteInteger(Section, "AnzStellen", 12);
        Ini.WriteFloat(Section, "AlarmHigh", 20.5);
        Ini.WriteBool(Section, "DoAlarmHigh", true);
        Ini.WriteFloat(Section, "YAxisMax", 30);
        Ini.WriteFloat(Section, "YAxisMin", 5);
        Ini.WriteBool(Section, "ValueWindowVisable", true);
    }
    TFakeDevice D(Path());
    TQKTest110 C(D);
    EXPECT_EQ(C.CompColor, 0x00FF00);
    EXPECT_EQ(C.PenWidth, 4);
    EXPECT_TRUE(C.LineInverted);
    EXPECT_TRUE(C.PopupItems[1].Checked) << "\"Invert Line\" shows the state";
    EXPECT_EQ(C.Filter1Range, 2) << "averaging needs two values at least";
    EXPECT_EQ(C.FilterBuffer.size(), 2u);
    EXPECT_EQ(C.Decimals, 8);
    EXPECT_EQ(C.FormatStr, "0.00000000");
    EXPECT_DOUBLE_EQ(C.AlarmHigh, 20.5);
    EXPECT_TRUE(C.DoAlarmHigh);
    EXPECT_DOUBLE_EQ(C.YAxisMax, 30);
    EXPECT_DOUBLE_EQ(C.YAxisMin, 5);
    ASSERT_NE(C.ValueWindow, nullptr) << "the value window reopens";
    EXPECT_EQ(D.ValueWindows[0]->Caption, " Temperature / °C");
}

TEST_F(MonitoringSettingsTest, HugeStoredAveragingRangeIsLimited)
{
    {
        TQKIniFile Ini(Path());
        Ini.WriteInteger(Section, "FilterNo", 1);
        Ini.WriteInteger(Section, "Filter1Range", 2000000000);
    }
    TFakeDevice D(Path());
    TQKTest110 C(D);
    EXPECT_EQ(C.Filter1Range, TQKDevCompMonitoring::MaxFilterRange);
    EXPECT_EQ(C.FilterBuffer.size(), size_t(TQKDevCompMonitoring::MaxFilterRange));
}

TEST_F(MonitoringSettingsTest, HiddenRowReadsNoLineKeyAndShowingShowsTheLine)
{
    {
        TQKIniFile Ini(Path());
        Ini.WriteBool(Section, "Visible", false);
        Ini.WriteBool(Section, "LineVisable", true);
    }
    TFakeDevice D(Path());
    {
        TQKTest110 C(D);
        EXPECT_FALSE(C.Visible);
        EXPECT_FALSE(C.LineVisible);
        EXPECT_EQ(C.TextColor, clGrayText);
        EXPECT_EQ(C.PopupItems[2].Caption, "Show Line");
        EXPECT_EQ(D.Current, nullptr) << "a hidden line does not become current";
        D.Comps = {&C};
        C.SetCompVisible(true);
        EXPECT_TRUE(C.Visible);
        EXPECT_TRUE(C.LineVisible);
        EXPECT_TRUE(C.MenuItem->Checked);
        EXPECT_EQ(C.Top, 10);
    }
    TQKIniFile Ini(Path());
    EXPECT_TRUE(Ini.ReadBool(Section, "Visible", false));
    EXPECT_TRUE(Ini.ReadBool(Section, "LineVisable", false));
}

TEST_F(MonitoringSettingsTest, DestructorWritesOnlyChangedKeysAndTheValueWindowKeyAlways)
{
    {
        TQKTest110 C(*Device);
        C.SetPenWidth(2);       // unchanged: not written
        C.SetGraphColor(clRed); // unchanged
        C.SetDecimals(1);
        C.SetAlarmLow(0.0); // flagged without comparing
    }
    EXPECT_EQ(KeysOnDisk(), QStringList({"ValueWindowVisable", "AnzStellen", "AlarmLow"}));
    TQKIniFile Ini(Path());
    EXPECT_EQ(Ini.ReadInteger(Section, "AnzStellen", -1), 1);
    EXPECT_FALSE(Ini.ReadBool(Section, "ValueWindowVisable", true));
}

TEST_F(MonitoringSettingsTest, AxisRangeIsWrittenAtOnceAndOnlyWhenOrdered)
{
    TQKTest110 C(*Device);
    C.SaveAxisRange(5.0, 5.0);
    EXPECT_TRUE(KeysOnDisk().isEmpty());
    C.SaveAxisRange(-1.0, 12.5);
    {
        TQKIniFile Ini(Path());
        EXPECT_DOUBLE_EQ(Ini.ReadFloat(Section, "YAxisMax", 0), 12.5);
        EXPECT_DOUBLE_EQ(Ini.ReadFloat(Section, "YAxisMin", 0), -1.0);
    }
    EXPECT_DOUBLE_EQ(C.YAxisMin, -1.0);
    EXPECT_DOUBLE_EQ(C.YAxisMax, 12.5);
    const double NaN = std::numeric_limits<double>::quiet_NaN();
    C.SaveAxisRange(NaN, 3.0);
    EXPECT_DOUBLE_EQ(C.YAxisMin, -1.0) << "a NaN range is no range";
}

TEST_F(MonitoringSettingsTest, OpenValueWindowIsRememberedWithItsPosition)
{
    {
        TQKTest110 C(*Device);
        C.ShowValueWindow();
        ASSERT_NE(C.ValueWindow, nullptr);
        Device->ValueWindows[0]->Left = 77;
    }
    EXPECT_EQ(Device->ValueWindowReleases, 1);
    TQKIniFile Ini(Path());
    EXPECT_TRUE(Ini.ReadBool(Section, "ValueWindowVisable", false));
    EXPECT_EQ(Ini.ReadInteger(Section, "ValueLeft", 0), 77);
}

TEST_F(MonitoringSettingsTest, OptionCallbacksReachTheChannel)
{
    TQKTest110 C(*Device);
    C.ShowOptions();
    const TQKOptionsCallbacks& Cb = Device->LastCallbacks;
    Cb.Color(0x123456);
    Cb.FilterNo(1);
    Cb.AxisRange(0.0, 9.0);
    Cb.Decimals(2);
    EXPECT_EQ(C.CompColor, 0x123456);
    EXPECT_EQ(C.FilterNo, 1);
    EXPECT_EQ(Device->Recalculations, 1);
    EXPECT_DOUBLE_EQ(C.YAxisMax, 9.0);
    EXPECT_EQ(C.FormatStr, "0.00");
}

TEST_F(MonitoringSettingsTest, ButtonRowFollowsItsVisibleKeyAndNeverKeepsAValueWindow)
{
    const QString ButtonSection = "1234TQK32782";
    {
        TQKIniFile Ini(Path());
        Ini.WriteBool(ButtonSection, "Visible", false);
    }
    TFakeDevice D(Path());
    {
        TQKTestButton B(D);
        EXPECT_FALSE(B.Visible);
        EXPECT_FALSE(B.RowVisible);
        EXPECT_FALSE(B.HasData);
        EXPECT_TRUE(B.IsRow);
        EXPECT_FALSE(B.HasMenuItem);
        EXPECT_EQ(B.MenuItem, nullptr);
    }
    TQKIniFile Ini(Path());
    EXPECT_TRUE(Ini.ValueExists(ButtonSection, "ValueWindowVisable"));
    EXPECT_FALSE(Ini.ReadBool(ButtonSection, "ValueWindowVisable", true));
}
