#pragma once
// A device object with a few channels on the component bases, its views
// built by the widget factory on a plain host widget, and the context through
// which the channels see that device.

#include "../device/DevCompFakes.h"
#include "../device/DevCompTestTypes.h"

#include "QKDevice.h"
#include "QKDeviceViews.h"
#include "chart/QKChartAdapter.h"
#include "comp/QKComponentDevice.h"
#include "comp/QKDevCompMonitoring.h"
#include "views/QKViewFactory.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QWidget>
#include <cmath>
#include <memory>
#include <vector>

namespace ViewsTest {
constexpr double Second = 1.0 / 86400.0;
constexpr double Start = 46000.25; // 2025-12-09 06:00:00
constexpr TColor Green = 0x008000;
constexpr TColor Magenta = 0xFF00FF;
constexpr TColor Navy = 0x800000;
} // namespace ViewsTest

// The channels' view of the device: the fake's answers, except what the views decide.
class TViewsContext : public TFakeDevice, public TQKComponentDevice
{
  public:
    double TotalCurrent() const override { return 0; }
    int TripPosition() const override { return 0; }
    void SetTripPosition(int) override {}
    int TripPositionCount() const override { return 0; }
    void SetTripPositionCount(int) override {}
    TQKPressureOutIntf* PressureOut() const override { return nullptr; }
    TQKPressureGraphIntf* PressureGraph() const override { return D.PressureGraph; }
    void UpdateInfoPanel() override { ++InfoPanelUpdates; }
    quint8 StatusFlags() const override { return 0; }
    bool Confirm(const QString&) override { return true; }
    int InfoPanelUpdates = 0;

    TViewsContext(const QString& IniPath, TQKDevice& Device) : TFakeDevice(IniPath), D(Device) {}

    bool DeviceConnected() const override { return D.DeviceConnected; }
    bool ControllingMode() const override { return D.Views().ControllingMode; }
    quint8 View() const override { return D.Views().View; }
    int SampleCount() const override { return D.SampleCount; }
    int CursorSample() const override { return D.CursorSample; }
    TDateTime LastSampleTime() const override { return D.LastSampleTime; }
    TQKMessDataList& TimeStamps() override { return D.TimeStamps; }
    TQKDevComp* PressureComponent() const override { return D.PressureComponent; }
    TQKDevCompMonitoring* CurrentChannel() const override { return D.CurrentChannel; }
    void SetCurrentChannel(TQKDevCompMonitoring* C) override { D.CurrentChannel = C; }
    void SelectComponent(TQKDevComp* C) override { D.Views().SelectComponent(C); }
    void SelectTimeGraphChannel() override { D.Views().SelectTimeGraphChannel(); }
    void SelectPressureGraphChannel() override { D.Views().SelectPressureGraphChannel(); }
    TQKForm* CurrentForm() const override { return D.CurrentForm; }
    void SetCurrentForm(TQKForm* F) override { D.CurrentForm = F; }
    TQKForm* DiagramWindow() const override { return D.DiagramForm; }
    void SetColorPanel(TColor C) override { D.Views().SetColorPanel(C); }
    TQKChartIntf* Chart() const override { return D.Views().GraphChart; }

    TQKDevice& D;
};

// A channel as the device's lists hold it.
class TViewChannel : public TQKDevCompMonitoring
{
  public:
    TViewChannel(TQKDeviceContext& Device, quint16 Type, const QString& Name, const QString& Unit,
                 TColor Color, double Min, double Max)
        : TQKDevCompMonitoring(Device, Defaults(Type, Name, Unit, Color))
    {
        YAxisMin = Min;
        YAxisMax = Max;
        FullScale[0] = Max;
        Height = RowHeight;
        Width = DefaultRowWidth;
    }

    static TQKChannelDefaults Defaults(quint16 Type, const QString& Name, const QString& Unit, TColor Color)
    {
        TQKChannelDefaults D;
        D.CompType = Type;
        D.ClassName = "TQK" + QString::number(Type);
        D.CompName = Name;
        D.CompUnit = Unit;
        D.CompColor = Color;
        D.PenWidth = 2;
        D.DefaultDecimals = 2;
        return D;
    }

    // A data frame as sample processing hands it over: this channel's value of the sample.
    void DecodeData(const QByteArray&) override { AddSample(Wave ? Wave(Device.SampleCount()) : 0.0); }
    std::function<double(int Sample)> Wave;

    void AddSample(double V, bool Gap = false)
    {
        TMessData& D = Values[Values.Add()];
        D.Value = Gap ? 0.0 : V;
        D.Gap = Gap;
    }

    void Calibrate(int Sample) override
    {
        ++Calibrations;
        TQKDevCompMonitoring::Calibrate(Sample);
    }
    int Calibrations = 0;
};

// The pressure channel: the pressure graph's vertical axis, no curve of its own there.
class TViewPressure : public TViewChannel
{
  public:
    using TViewChannel::TViewChannel;
    void CreatePressureGraphSeries() override {}
};

class TQKTextPanelStub : public TQKTextPanel
{
  public:
    void SetText(const QString& T) override { FText = T; }
    QString Text() const override { return FText; }
    QString FText;
};

// The diagram window: its colour strip is the device's colour panel.
class TViewsDiagram : public TFakeForm
{
  public:
    explicit TViewsDiagram(TQKDevice& Device) : TFakeForm(nullptr), D(Device) {}
    void SetColorStrip(TColor C) override
    {
        TFakeForm::SetColorStrip(C);
        D.Views().SetColorPanel(C);
    }
    TQKDevice& D;
};

// A device with a temperature, a salinity and a pressure channel, and N samples.
struct TViewsRig
{
    explicit TViewsRig(int Samples = 120, int GapFrom = 0, int GapTo = -1)
        : Ctx(Dir.filePath("Velmora3.INI"), D), Host(std::make_unique<QWidget>()), Factory(D, Host.get())
    {
        Host->resize(800, 420);
        Temp = std::make_unique<TViewChannel>(Ctx, 110, "Temp", "°C", ViewsTest::Green, 0, 20);
        Sal = std::make_unique<TViewChannel>(Ctx, 111, "Sal", "PSU", ViewsTest::Magenta, 30, 40);
        Press = std::make_unique<TViewPressure>(Ctx, 106, "Press", "dbar", ViewsTest::Navy, 0, 50);
        for (TViewChannel* C : Channels()) {
            D.Channels.push_back(C);
            D.Components.push_back(C);
            Ctx.Comps.push_back(C);
            C->RowVisible = C->Visible = true;
        }
        Temp->Wave = [](int I) { return 10 + 8 * std::sin(I / 15.0); };
        Sal->Wave = [](int I) { return 35 + 4 * std::cos(I / 20.0); };
        Press->Wave = [](int I) { return 25 + 20 * std::sin(I / 40.0); };
        D.PressureComponent = Press.get();
        D.SetPressureSensorExists(true);
        D.CurrentChannel = Temp.get();
        D.Views().ViewFactory = &Factory;
        D.DiagramForm = &Diagram;
        D.SessionStart = ViewsTest::Start;
        D.OnViewChanged = [this](quint8 V) { ViewEvents.push_back(V); };
        AddSamples(Samples, GapFrom, GapTo);
    }

    // As the device frees its components: views first, then the lists, then the channels.
    ~TViewsRig()
    {
        D.SwitchView(vwNone);
        D.CurrentChannel = nullptr;
        D.RememberedChannel = nullptr;
        D.SelectedComponent = nullptr;
        D.PressureComponent = nullptr;
        D.Channels.clear();
        D.Components.clear();
        Ctx.Comps.clear();
    }

    std::vector<TViewChannel*> Channels() { return {Temp.get(), Sal.get(), Press.get()}; }

    // Samples as sample processing appends them: a time stamp and a value per channel.
    void AddSamples(int N, int GapFrom = 0, int GapTo = -1)
    {
        for (int K = 0; K < N; ++K) {
            const int I = D.SampleCount + 1;
            const bool Gap = I >= GapFrom && I <= GapTo;
            TMessData& S = D.TimeStamps[D.TimeStamps.Add()];
            S.Value = Gap ? 0.0 : ViewsTest::Start + I * ViewsTest::Second;
            S.Gap = Gap;
            S.Raw2 = quint32(I);
            for (TViewChannel* C : Channels())
                C->AddSample(C->Wave(I), Gap);
            D.SampleCount = I;
            D.LastSampleTime = ViewsTest::Start + I * ViewsTest::Second;
        }
    }

    // One data frame through the device's sample processing (status: instrument on).
    void ProcessFrame() { D.ProcessDataFrame(QByteArray::fromHex("01c8")); }

    TQKChartAdapter* Graph() const { return Factory.Graph(); }
    // The host shown at its size, so the graph paints at a known size.
    void ShowHost()
    {
        Host->show();
        QCoreApplication::processEvents();
    }

    QTemporaryDir Dir;
    TQKDevice D;
    TViewsContext Ctx;
    std::unique_ptr<QWidget> Host;
    TQKViewFactory Factory;
    TViewsDiagram Diagram{D};
    std::unique_ptr<TViewChannel> Temp, Sal;
    std::unique_ptr<TViewPressure> Press;
    std::vector<quint8> ViewEvents;
};
