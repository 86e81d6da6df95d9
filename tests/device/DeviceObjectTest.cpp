#include "DevCompFakes.h"
#include "DeviceTestSupport.h"
#include "QKDeviceViews.h"
#include "comp/QKDevCompMonitoring.h"
#include "core/QKDeviceTypes.h"
#include "core/QKIniFile.h"
#include "core/QKTypedFrame.h"
#include "interfaces/QKDefaultFormLayout.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QByteArray ReadAllBytes(const QString& Path)
{
    QFile F(Path);
    return F.open(QIODevice::ReadOnly) ? F.readAll() : QByteArray();
}

class TRecordingChart : public TQKDeviceChart
{
  public:
    void MoveCursorBy(double Days) override { Moves.push_back(Days); }
    void ZoomIn() override { ++ZoomIns; }
    void ZoomOut() override { ++ZoomOuts; }
    void SetOnline(bool On) override { Online = On; }
    void Rescale() override { ++Rescales; }
    std::vector<double> Moves;
    int ZoomIns = 0;
    int ZoomOuts = 0;
    int Rescales = 0;
    bool Online = false;
};

// Records every call, in order, across channels.
class TRecordingChannel : public TQKDevCompMonitoring
{
  public:
    static TQKChannelDefaults Defaults()
    {
        TQKChannelDefaults D;
        D.CompType = 106;
        D.ClassName = "TQK106";
        D.DefaultDecimals = 1;
        return D;
    }
    TRecordingChannel(TQKDevice& Device, std::vector<std::pair<int, int>>& Log, int Id)
        : TQKDevCompMonitoring(Device.Context(), Defaults()), FLog(Log), FId(Id)
    {
        FullScale[0] = 6000;
        Window.ReleasedCounter = &Releases;
        ValueWindow = &Window;
    }
    ~TRecordingChannel() override { ValueWindow = nullptr; } // the window goes with this object
    void Calibrate(int Sample) override { FLog.push_back({Sample, FId}); }
    TFakeValueWindow Window;
    int Releases = 0;

  private:
    std::vector<std::pair<int, int>>& FLog;
    int FId;
};

class TTextPanel : public TQKTextPanel
{
  public:
    void SetText(const QString& T) override { FText = T; }
    QString Text() const override { return FText; }

  private:
    QString FText;
};

class TRecordingMenu : public TQKDeviceMenu
{
  public:
    int Count() const override { return static_cast<int>(Items.size()); }
    int AddItem(const QString& Caption, std::function<void()> OnClick) override
    {
        Items.push_back({Caption, std::move(OnClick), true});
        return Count() - 1;
    }
    void SetItemEnabled(int Index, bool Enabled) override { Items[Index].Enabled = Enabled; }
    void Clear() override { Items.clear(); }
    struct TItem
    {
        QString Caption;
        std::function<void()> OnClick;
        bool Enabled;
    };
    std::vector<TItem> Items;
};

} // namespace

TEST(DeviceTypes, SeventeenRowsAndASafeRowForAnyOtherType)
{
    const char* Short[] = {"QKD", "TRV", "TRV XL", "KLD", "BSN", "RQ", "ZNT",  "WLM", "FJ",
                           "GY",  "ZOV", "PALQ",   "ZOV", "ZOV", "KS", "TOVR", "HXP"};
    for (int T = 0; T < DeviceTypeCount; ++T)
        EXPECT_EQ(DeviceTypeRow(T).ShortName, Short[T]) << T;
    EXPECT_EQ(DeviceTypeRow(2).LongName, "Travona XL");
    EXPECT_DOUBLE_EQ(DeviceTypeRow(7).BaseCurrent, 9.8);
    EXPECT_EQ(DeviceTypeRow(1).TripCounterName, "Net");
    for (int T : {17, 255, 65535, -1}) {
        EXPECT_FALSE(DeviceTypeKnown(T));
        EXPECT_FALSE(DeviceTypeRow(T).ShortName.isEmpty());
        EXPECT_DOUBLE_EQ(DeviceTypeRow(T).BaseCurrent, 0);
    }
    EXPECT_EQ(DeviceTypeRow(23).ShortName, "DT23");
}

TEST(DeviceObject, DebugModeComesFromTheFirstParameterOnly)
{
    const std::pair<QStringList, bool> Cases[] = {
        {{"Velmora3", "-DEBUG"}, true}, {{"Velmora3", "-debug"}, true},
        {{"Velmora3", "-DeBuG"}, true}, {{"Velmora3", "-x", "-DEBUG"}, false},
        {{"Velmora3"}, false},          {{"Velmora3", "DEBUG"}, false}};
    for (const auto& [Args, Expected] : Cases)
        EXPECT_EQ(TQKDevice::IsDebugCommandLine(Args), Expected) << Args.join(' ').toStdString();
}

TEST(DeviceObject, RestValuesAtCreation)
{
    TQKDevice D;
    EXPECT_EQ(D.PendingRequest, 0);
    EXPECT_EQ(D.CommErrorIndex, -1);
    EXPECT_EQ(D.Views().View, 255);
    EXPECT_EQ(D.RescaleCountdown, 10);
    EXPECT_EQ(D.Interval, 1000);
    EXPECT_TRUE(D.CreateHeaderfile);
    EXPECT_TRUE(D.NotInRecovery);
    EXPECT_EQ(D.CompLeft, 10);
    EXPECT_EQ(D.CompTop(), 10);
    EXPECT_EQ(D.CompDistance, 5);
    EXPECT_TRUE(D.DataRing.Empty());
    EXPECT_NE(D.GetWindowHandle(), nullptr);
}

TEST(DeviceObject, MainSettingsAreReadAndWrittenBackAsNeeded)
{
    QTemporaryDir Dir;
    const QString Path = Dir.filePath("Velmora3.INI");
    {
        TQKIniFile Ini(Path);
        Ini.WriteString("Main", "ComPort", "/dev/ttyUSB0");
        Ini.WriteBool("Main", "CreateHeaderfile", false);
    }
    TQKIniFile Ini(Path);
    {
        TQKDevice D;
        D.IniFile = &Ini;
        D.ReadIniSettings();
        EXPECT_EQ(D.ComPort, "/dev/ttyUSB0");
        EXPECT_FALSE(D.CreateHeaderfile);
        // Someone else changes the key meanwhile: an unchanged port is not written back.
        Ini.WriteString("Main", "ComPort", "/dev/ttyS9");
        Ini.DeleteKey("Main", "CreateHeaderfile");
    }
    EXPECT_EQ(Ini.ReadString("Main", "ComPort", ""), "/dev/ttyS9");
    EXPECT_TRUE(Ini.ValueExists("Main", "CreateHeaderfile")) << "always written";
    {
        TQKDevice D;
        D.IniFile = &Ini;
        D.ReadIniSettings();
        D.ComPort = "/dev/pts/4";
    }
    EXPECT_EQ(Ini.ReadString("Main", "ComPort", ""), "/dev/pts/4");
}

TEST(DeviceObject, DefaultTextFilesAreCreatedByteExactAndNeverOverwritten)
{
    QTemporaryDir Dir;
    TQKDevice D;
    D.DataFolder = Dir.path();
    D.CreateDefaultTextFiles();
    EXPECT_EQ(ReadAllBytes(Dir.filePath("Comments.txt")), QByteArray("Comment:"));
    EXPECT_EQ(ReadAllBytes(Dir.filePath("Header.txt")),
              QByteArray(
                  "Ship:\t\t\r\nCruise:\t\t\r\nStation:\t\t\r\nCast:\t\t\r\nPosition:\t\t\r\nOperator:\t\t"));

    QFile F(Dir.filePath("Header.txt"));
    ASSERT_TRUE(F.open(QIODevice::WriteOnly));
    F.write("Ship:\tAurora");
    F.close();
    D.CreateDefaultTextFiles();
    EXPECT_EQ(ReadAllBytes(Dir.filePath("Header.txt")), QByteArray("Ship:\tAurora"));
}

TEST(DeviceObject, KeysMoveTheCursorZoomAndAddComments)
{
    TTestDevice D;
    TRecordingChart Chart;
    D.Views().Chart = &Chart;
    const double Second = 1.0 / 86400, Minute = 1.0 / 1440;

    D.HandleKey(Qt::Key_Space, Qt::ShiftModifier);
    D.HandleKey(Qt::Key_Left, Qt::NoModifier);
    D.HandleKey(Qt::Key_Right, Qt::NoModifier);
    D.HandleKey(Qt::Key_Left, Qt::ControlModifier);
    D.HandleKey(Qt::Key_Right, Qt::ControlModifier);
    D.HandleKey(Qt::Key_Left, Qt::ShiftModifier);
    D.HandleKey(Qt::Key_Left, Qt::ControlModifier | Qt::ShiftModifier);
    D.HandleKey(Qt::Key_Plus, Qt::KeypadModifier);
    D.HandleKey(Qt::Key_Minus, Qt::KeypadModifier);
    D.HandleKey(Qt::Key_Plus, Qt::NoModifier);

    EXPECT_EQ(D.Comments, 1) << "space adds a comment whatever the shift state";
    ASSERT_EQ(Chart.Moves.size(), 4u);
    EXPECT_DOUBLE_EQ(Chart.Moves[0], -Second);
    EXPECT_DOUBLE_EQ(Chart.Moves[1], Second);
    EXPECT_DOUBLE_EQ(Chart.Moves[2], -Minute);
    EXPECT_DOUBLE_EQ(Chart.Moves[3], Minute);
    EXPECT_EQ(Chart.ZoomIns, 1) << "only the keypad plus zooms";
    EXPECT_EQ(Chart.ZoomOuts, 1);

    D.Views().Chart = nullptr;
    D.HandleKey(Qt::Key_Left, Qt::NoModifier); // no chart: nothing
}

TEST(DeviceObject, GPSOffsetChangesOfTenSecondsOrLessAreIgnored)
{
    TTestDevice D;
    D.LogIsOpen = true;
    const double Second = 1.0 / 86400;
    D.SetGPSTimeOffset(5 * Second);
    EXPECT_DOUBLE_EQ(D.GPSTimeOffset, 0);
    EXPECT_EQ(D.GPSTimePending, 0);
    D.SetGPSTimeOffset(15 * Second);
    EXPECT_DOUBLE_EQ(D.GPSTimeOffset, 15 * Second);
    EXPECT_EQ(D.GPSTimePending, 1);
    D.SetGPSTimeOffset(std::nan(""));
    EXPECT_DOUBLE_EQ(D.GPSTimeOffset, 15 * Second);

    TTestDevice NoLog;
    NoLog.SetGPSTimeOffset(15 * Second);
    EXPECT_EQ(NoLog.GPSTimePending, 0) << "no header to rewrite without a log";
}

TEST(DeviceObject, InfoPanelShowsNamesIdentAndThePressureRange)
{
    std::vector<std::pair<int, int>> Log;
    TTextPanel Panel;
    TQKDevice D;
    TRecordingChannel Pressure(D, Log, 1);
    D.InfoPanel = &Panel;
    D.DeviceType = 3;
    D.DeviceName = "KLD";
    D.IdentNo = 1234;
    D.UpdateInfoPanel();
    EXPECT_EQ(Panel.Text(), "Kelidor KLD      IdentNo.: 1234");
    D.PressureComponent = &Pressure;
    D.UpdateInfoPanel();
    EXPECT_EQ(Panel.Text(), "Kelidor KLD      6000.0 m       IdentNo.: 1234");
    D.DeviceType = 300;
    D.UpdateInfoPanel(); // a type outside the table never indexes past it
    EXPECT_TRUE(Panel.Text().endsWith("IdentNo.: 1234"));
}

TEST(DeviceObject, RecalculationGoesSampleBySampleThroughEveryChannel)
{
    std::vector<std::pair<int, int>> Log;
    TQKDevice D;
    TRecordingChannel A(D, Log, 1), B(D, Log, 2);
    D.Channels = {&A, &B};
    D.SampleCount = 2;
    D.RecalculateAllSamples();
    EXPECT_EQ(Log, (std::vector<std::pair<int, int>>{{1, 1}, {1, 2}, {2, 1}, {2, 2}}));
    D.BringValueWindowsToFront();
    EXPECT_EQ(A.Window.Focused + B.Window.Focused, 2);
}

TEST(DeviceObject, CommentsMenuGetsItsFirstItemAndSeparator)
{
    TTestDevice D;
    TRecordingMenu Menu;
    D.DeviceComments().SetComentsMenu(&Menu);
    ASSERT_EQ(Menu.Items.size(), 2u);
    EXPECT_EQ(Menu.Items[0].Caption, "SetComment           Space");
    EXPECT_FALSE(Menu.Items[0].Enabled);
    EXPECT_EQ(Menu.Items[1].Caption, "-");
    Menu.Items[0].OnClick();
    EXPECT_EQ(D.Comments, 1);
}

TEST(DeviceObject, MeasurementTimesFollowTheSampleCount)
{
    TQKDevice D;
    D.CorrectedStartTime = 46000.5;
    D.SampleCount = 3600;
    EXPECT_DOUBLE_EQ(D.MessBeginnUTC(), 46000.5);
    EXPECT_NEAR(D.MessEndeUTC(), 46000.5 + 1.0 / 24, 1e-9);
    D.SetCompTop(7);
    EXPECT_EQ(D.NextRowTop, 7);
}

TEST(DeviceObject, OnlineFlagReachesTheChartAndRescaleMessagesReachIt)
{
    TQKDevice D;
    TRecordingChart Chart;
    D.Views().Chart = &Chart;
    D.SetOnline(true);
    EXPECT_TRUE(D.Online);
    EXPECT_TRUE(Chart.Online);
    D.SendMessage(4716);
    EXPECT_EQ(Chart.Rescales, 1);
}

TEST(TypedFrame, DecimalBytesSeparatedByCommas)
{
    QByteArray P;
    ASSERT_TRUE(ParseTypedFrame("0,0,14", P));
    EXPECT_EQ(P, Bytes({0, 0, 14}));
    ASSERT_TRUE(ParseTypedFrame(" 0, 0, 14,", P));
    EXPECT_EQ(P, Bytes({0, 0, 14}));
    ASSERT_TRUE(ParseTypedFrame("256,1,270", P));
    EXPECT_EQ(P, Bytes({0, 1, 14})) << "taken modulo 256";
    QString Max;
    for (int I = 0; I < 253; ++I)
        Max += "7,";
    ASSERT_TRUE(ParseTypedFrame(Max, P));
    EXPECT_EQ(P.size(), 253);
}

TEST(DeviceObject, DefaultLayoutPutsTheTwoWindowsSideBySideBelowTheMainWindow)
{
    const TQKDefaultFormLayout L = DefaultFormLayout(0, 130, 100, QRect(0, 0, 1920, 1040));
    EXPECT_EQ(L.ComponentsWindow, QRect(0, 83, 242, 957));
    EXPECT_EQ(L.DiagramWindow, QRect(242, 83, 1678, 957));
}
