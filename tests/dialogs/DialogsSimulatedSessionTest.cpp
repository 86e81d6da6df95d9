// The dialogs on a simulated instrument, as an operator reaches them: the
// demo CTD runs, controlling mode is entered, the sensors' dialogs send
// their commands as wire frames to the simulator, and a changed coefficient
// starts a new log. The simulator runs in lockstep with the test clock.

#include "../device/DeviceFilesSupport.h"
#include "../device/EndToEndClock.h"

#include "QKComponentTypes.h"
#include "QKDialogRegistrations.h"
#include "calibration/QKfoCalibration.h"
#include "comp/QKComponentRegistry.h"
#include "comp/QKDevComp.h"
#include "comp/QKDevCompMonitoring.h"
#include "edits/QKDoubleEdit.h"
#include "interfaces/QKDeviceUi.h"
#include "sim/QKSimulator.h"

#include <QFile>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class TFrameSink : public TQKDebugSink
{
  public:
    void AddDebugLine(const QString& Line) override
    {
        // "hh:mm:ss:zzz  >..." for every frame sent.
        const int At = Line.indexOf(QStringLiteral("  >"));
        if (At >= 0)
            Sent.push_back(Line.mid(At + 3));
    }
    void ShowRefusal(const QString&) override {}
    std::vector<QString> Sent;
};

QString Dump(const char* Hex)
{
    return BytesToDump(QByteArray::fromHex(Hex));
}

class DialogsSimulatedSession : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(Data.isValid());
        RegisterAllComponentTypes();
        RegisterControllingDialogs();
        QDir().mkpath(Data.path() + "/Simulations");
        const QString Sim = Data.path() + "/Simulations/SIM_TRV 1001.qks";
        ASSERT_TRUE(QFile::copy(QStringLiteral(VELMORA_SOURCE_DATA) + "/Simulations/SIM_TRV 1001.qks", Sim));
        Device.DataFolder = Data.path();
        Device.OperatorMessage = &Messages;
        Device.CreateHeaderfile = false;
        Device.DebugMode = true;
        Device.SetDebugSink(&Sink);
        Clock.SimulatorRunning = [this] { return Device.Simulator().Active(); };
        Device.SetSimFile(Sim);
    }
    void TearDown() override
    {
        Device.Simulator().SetActive(false);
        Clock.SimulatorRunning = nullptr;
        Device.ResetDevice();
        QKComponentRegistry::Clear();
        for (int I = 0; I < 3; ++I)
            QCoreApplication::processEvents();
    }
    void RunSeconds(int N)
    {
        for (int I = 0; I < N; ++I) {
            Clock.Advance(1000);
            for (int K = 0; K < 3; ++K)
                QCoreApplication::processEvents();
        }
        Device.WMProcessData();
    }
    TQKDevComp* Component(quint16 Type) const
    {
        for (TQKDevComp* C : Device.Components)
            if (C->CompType == Type)
                return C;
        return nullptr;
    }
    TQKfoCalibration* OpenDialog(quint16 Type)
    {
        TQKDevComp* C = Component(Type);
        if (!C)
            return nullptr;
        C->OpenControllingForm();
        QCoreApplication::processEvents();
        return dynamic_cast<TQKfoCalibration*>(C->ControllingForm);
    }

    TLockstepClock Clock;
    QTemporaryDir Data;
    FilesTest::TFilesDevice Device;
    FilesTest::TMessages Messages;
    TFrameSink Sink;
};

} // namespace

TEST_F(DialogsSimulatedSession, ACalibrationSendsItsFrameOnceAndStartsANewLog)
{
    ASSERT_TRUE(Device.StartSimulation());
    RunSeconds(3);
    Device.EnterControllingMode();
    TQKfoCalibration* D = OpenDialog(110);
    ASSERT_NE(D, nullptr);
    const QString LogBefore = Device.LogFileName;
    Sink.Sent.clear();

    D->Edit(1)->selectAll();
    QTest::keyClicks(D->Edit(1), "1.5");
    D->buSendIt->click();
    ASSERT_FALSE(Sink.Sent.empty());
    EXPECT_EQ(Sink.Sent.front(), Dump("0A006E06013FC000007E"));
    EXPECT_EQ(std::count(Sink.Sent.begin(), Sink.Sent.end(), Dump("0A006E06013FC000007E")), 1);
    EXPECT_EQ(dynamic_cast<TQKDevCompMonitoring*>(Component(110))->Coefficients[1], 1.5f);
    RunSeconds(2);
    EXPECT_NE(Device.LogFileName, LogBefore) << "the changed configuration starts a new log";

    Sink.Sent.clear();
    // The dialog of the new configuration: the second press writes nothing.
    D = dynamic_cast<TQKfoCalibration*>(Component(110)->ControllingForm);
    ASSERT_NE(D, nullptr);
    D->buSendIt->click();
    for (const QString& F : Sink.Sent)
        EXPECT_FALSE(F.startsWith(Dump("0A006E06"))) << F.toStdString();

    // The pressure sensor's reset.
    TQKfoCalibration* P = OpenDialog(106);
    ASSERT_NE(P, nullptr);
    Sink.Sent.clear();
    P->buExtra->click();
    ASSERT_FALSE(Sink.Sent.empty());
    EXPECT_EQ(Sink.Sent.front(), Dump("05006A80EF"));
    EXPECT_FALSE(Device.Busy);
    EXPECT_TRUE(Messages.Texts.empty());
}
