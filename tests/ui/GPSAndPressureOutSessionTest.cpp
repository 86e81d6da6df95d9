// A simulated session through the main window with a GPS receiver on one
// pseudo-terminal and a pressure reader on another, as an operator runs it.

#include "device/PseudoTerminal.h"

#include "QKComponentTypes.h"
#include "comp/QKTableCells.h"
#include "controls/QKPanelLed.h"
#include "core/QKIniFile.h"
#include "gps/QKGPS.h"
#include "gps/QKGPSDecoder.h"
#include "gps/QKGPSTrackFiles.h"
#include "gps/QKfoQKGPSData.h"
#include "link/QKDeviceMessages.h"
#include "link/QKSerial.h"
#include "link/QKSerialDataOut.h"
#include "main/QKMainDevice.h"
#include "main/unMain.h"

#include <QAction>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QByteArray RmcNow(const QDateTime& Utc)
{
    const QByteArray Body = "GNRMC," + Utc.toString("hhmmss.00").toLatin1() +
                            ",A,5410.3012,N,01108.7654,E,0.4,12.0," + Utc.toString("ddMMyy").toLatin1() +
                            ",,,A";
    return NMEASentence(Body);
}

} // namespace

TEST(GPSAndPressureOutSession, TrackAndPressureLinesOfASimulatedSession)
{
    RegisterAllComponentTypes();
    TPseudoTerminal Receiver, Reader;
    ASSERT_TRUE(Receiver.open());
    ASSERT_TRUE(Reader.open());
    QTemporaryDir Dir;
    const QString Data = Dir.filePath("data");
    QDir().mkpath(Data + "/Simulations");
    ASSERT_TRUE(QFile::copy(QStringLiteral(VELMORA_SOURCE_DATA) + "/Simulations/SIM_TRV 1001.qks",
                            Data + "/Simulations/SIM_TRV 1001.qks"));
    {
        TQKIniFile Ini(Data + "/Velmora3.INI");
        Ini.WriteString("GPS", "Port", Receiver.slavePath());
        Ini.WriteInteger("GPS", "Baudrate", 4800);
        Ini.WriteString("DataOut", "Port", Reader.slavePath());
        Ini.WriteInteger("DataOut", "Baudrate", 9600);
        Ini.WriteBool("DataOut", "Active", true);
    }
    TfoMain Main(Dir.path(), Data);
    Main.Confirm = [](const QString&) { return true; };
    QStringList Messages;
    Main.ShowMessage = [&](const QString& T) { Messages << T; };
    QCoreApplication::sendPostedEvents(&Main, WM_DEFERRED_START);
    ASSERT_TRUE(Main.GPSLink);

    Main.acConnectGPS->trigger();
    ASSERT_TRUE(Main.GPSLink->Connected()) << Messages.join("; ").toStdString();
    EXPECT_FALSE(Main.acConnectGPS->isEnabled());
    EXPECT_TRUE(Main.acDisconnectGPS->isEnabled());
    Main.acShowGPSWindow->trigger();

    // The receiver sends one RMC sentence a second, split in two writes.
    auto FeedFor = [&](int Ms) {
        QDateTime Last;
        PumpEventsUntil(
            [&] {
                const QDateTime Now = QDateTime::currentDateTimeUtc();
                if (Last.isNull() || Now.toSecsSinceEpoch() != Last.toSecsSinceEpoch()) {
                    const QByteArray S = RmcNow(Now);
                    Receiver.write(S.left(20));
                    Receiver.write(S.mid(20));
                    Last = Now;
                }
                return false;
            },
            Ms);
    };
    FeedFor(2500);
    EXPECT_TRUE(Main.GPSLed->Lit());
    ASSERT_TRUE(Main.GPSLink->Window());
    EXPECT_EQ(Main.GPSLink->Window()->laLatitude->text(),
              PositionToStr(QByteArray("\x36\x0a\x1e\x0c\x4e", 5)));

    QAction* Sim = nullptr;
    for (QAction* A : Main.mmSimulations->actions())
        if (A->text().startsWith("TRV"))
            Sim = A;
    ASSERT_TRUE(Sim);
    Sim->trigger();
    FeedFor(5000);
    EXPECT_EQ(Main.Device().SerialOut->State(), 1) << Messages.join("; ").toStdString();
    EXPECT_TRUE(Main.DataOutLed->Lit());
    const QByteArray Lines = Reader.readAvailable(500);
    Main.acStopSession->trigger();
    FeedFor(200);

    EXPECT_GT(Main.Device().SampleCount, 2);
    ASSERT_FALSE(Lines.isEmpty());
    for (const QByteArray& L : Lines.split('\n')) {
        if (L.isEmpty())
            continue;
        EXPECT_TRUE(L.startsWith("$PQKIP,") && L.endsWith('\r')) << L.toStdString();
    }
    EXPECT_GE(Lines.count('\n'), 3);

    TQKMainDevice& D = Main.Device();
    const QString Track = D.LogFolder + D.LogFileName + ".qkg";
    ASSERT_TRUE(QFileInfo::exists(Track)) << Track.toStdString();
    const std::vector<TGPSFix> Fixes = ReadTrackFile(Track);
    ASSERT_GE(Fixes.size(), 3u);
    EXPECT_EQ(Fixes[0].Latitude, (std::array<quint8, 5>{54, 10, 30, 12, 'N'}));
    int WithFix = 0;
    for (int S = 0; S < D.SampleCount; ++S) {
        TQKGPSFix F;
        WithFix += D.GPSFixOf(S, F) ? 1 : 0;
    }
    EXPECT_GE(WithFix, 3);

    Main.acDisconnectGPS->trigger();
    EXPECT_FALSE(Main.GPSLink->Connected());
    EXPECT_FALSE(Main.GPSLed->Lit());
    EXPECT_TRUE(Main.acConnectGPS->isEnabled());
}

TEST(GPSAndPressureOutSession, APortThatCannotBeOpenedIsReported)
{
    QTemporaryDir Dir;
    const QString Data = Dir.filePath("data");
    QDir().mkpath(Data);
    {
        TQKIniFile Ini(Data + "/Velmora3.INI");
        Ini.WriteString("GPS", "Port", "/dev/pts/not-there");
    }
    TfoMain Main(Dir.path(), Data);
    QStringList Messages;
    Main.ShowMessage = [&](const QString& T) { Messages << T; };
    QCoreApplication::sendPostedEvents(&Main, WM_DEFERRED_START);
    Main.acConnectGPS->trigger();
    EXPECT_FALSE(Main.GPSLink->Connected());
    EXPECT_TRUE(Main.acConnectGPS->isEnabled());
    EXPECT_FALSE(Main.acDisconnectGPS->isEnabled());
    ASSERT_EQ(Messages.size(), 1);
    EXPECT_TRUE(Messages[0].contains("could not be opened"));

    // A baud rate of 0 is refused in the port dialog.
    Main.GPSLink->PortDialog = [](TQKPortChoice& C) {
        C.Baud = "0";
        return true;
    };
    const int Before = Main.GPSLink->Link()->Baudrate;
    Main.GPSLink->ShowPortDialog();
    EXPECT_EQ(Main.GPSLink->Link()->Baudrate, Before);
    EXPECT_EQ(Messages.last(), "Invalid Data !!!");
}
