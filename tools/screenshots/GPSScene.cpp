// The GPS and pressure-out menus, their port dialogs, and the GPS window fed
// by a scripted receiver on a pseudo-terminal.

#include "ShotSupport.h"

#include "gps/QKGPS.h"
#include "gps/QKGPSDecoder.h"
#include "gps/QKfoQKGPSData.h"
#include "main/unMain.h"

#include <QAction>
#include <QDateTime>
#include <QDialog>
#include <QMenu>
#include <QTest>
#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

namespace {

// The position, speed and course are fixed; only time and date follow Utc. A time of 14:05:09
// becomes 140509, and the date is written as day, month and two-digit year.
QByteArray Rmc(const QDateTime& Utc)
{
    const QByteArray Body = "GPRMC," + Utc.toString("hhmmss").toLatin1() +
                            ",A,5410.3012,N,01108.7654,E,0.4,12.0," + Utc.toString("ddMMyy").toLatin1() +
                            ",,,A";
    return NMEASentence(Body);
}

void RunGPS(TfoMain& M)
{
    ShotMenu(*M.mmGPS, QStringLiteral("60-gps-menu"));
    OnNextModal(QStringLiteral("61-gps-port-dialog"), [](QWidget& W) {
        if (auto* D = qobject_cast<QDialog*>(&W))
            D->reject();
    });
    M.acGPSComConfig->trigger();
    // Each handler serves one window only, so the second dialog needs its own, set before its
    // action is triggered.
    OnNextModal(QStringLiteral("62-pressure-out-dialog"), [](QWidget& W) {
        if (auto* D = qobject_cast<QDialog*>(&W))
            D->reject();
    });
    M.acDataOutComConfig->trigger();

    int Master = -1, Slave = -1;
    char Name[128] = {};
    if (openpty(&Master, &Slave, Name, nullptr, nullptr) != 0) {
        Report << QStringLiteral("gps: no pseudo-terminal");
        return;
    }
    // Raw mode stops the terminal layer from echoing, translating or holding back bytes until a
    // line is complete, so the reader gets the sentences as written.
    termios T{};
    tcgetattr(Slave, &T);
    cfmakeraw(&T);
    tcsetattr(Slave, TCSANOW, &T);
    // Stands in for the port dialog and chooses the slave end. The lambda holds its own copy of
    // the Name array, so it does not depend on this function's stack.
    M.GPSLink->PortDialog = [Name](TQKPortChoice& C) {
        C.Port = QString::fromLocal8Bit(Name);
        C.Baud = QStringLiteral("4800");
        return true;
    };
    M.GPSLink->ShowPortDialog();
    M.acConnectGPS->trigger();
    M.acShowGPSWindow->trigger();
    // Sentences go into the master end a second apart. qWait keeps the event loop running
    // meanwhile, so the window can update; a failed write ends the feed early.
    for (int I = 0; I < 4; ++I) {
        const QByteArray S = Rmc(QDateTime::currentDateTimeUtc());
        if (::write(Master, S.constData(), size_t(S.size())) < 0)
            break;
        QTest::qWait(1000);
    }
    if (M.GPSLink->Window())
        Shot(*M.GPSLink->Window(), QStringLiteral("63-gps-window"));
    Shot(M, QStringLiteral("64-main-gps-led"));
    M.acDisconnectGPS->trigger();
    ::close(Master);
    ::close(Slave);
}

const bool Registered = RegisterScene({600, "GPS and pressure out", RunGPS});

} // namespace
