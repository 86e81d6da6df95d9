// The program itself, started beside its own "Data.txt" with the operator
// library playing the operator: Connect against an instrument on a
// pseudo-terminal that never answers, then SIGTERM or Exit while the search
// dialog probes. The process ends at once, through the normal close path.
// Likewise a signal during a slow configuration read-out, and Exit while an
// instrument refuses one of its configuration queries again and again: no
// log, no simulation file, no recent file and no setting of the instrument.

#include "../device/PseudoTerminal.h"
#include "PtyCtd.h"
#include "QStringPrinter.h"

#include "comp/QKCommandCodes.h"
#include "core/QKIniFile.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <csignal>
#include <functional>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

const QByteArray IdentifyFrame = QByteArray::fromHex("0500000005");
constexpr int EndWithinMs = 2000;

bool WriteText(const QString& Path, const QByteArray& Text)
{
    QFile F(Path);
    return F.open(QIODevice::WriteOnly) && F.write(Text) == Text.size();
}

QByteArray ReadText(const QString& Path)
{
    QFile F(Path);
    return F.open(QIODevice::ReadOnly) ? F.readAll() : QByteArray();
}

// A folder of its own beside the built program (so that a hard link needs no
// copy): the program, its "Data.txt", a data folder whose settings name the
// pseudo-terminal as "ComPort", and a home of its own.
class TProgramFolder
{
  public:
    bool Make(const QString& ComPort, QString& Why, const QByteArray& MoreMain = {})
    {
        const QString Program = QStringLiteral(VELMORA_PROGRAM);
        FRoot = std::make_unique<QTemporaryDir>(QFileInfo(Program).absolutePath() + "/ending-XXXXXX");
        if (!FRoot->isValid())
            return Why = "no temporary folder", false;
        const QString Root = FRoot->path();
        if (!QDir(Root).mkpath("bin") || !QDir(Root).mkpath("data") || !QDir(Root).mkpath("home"))
            return Why = "no folders", false;
        const QByteArray Linked = QFile::encodeName(Root + "/bin/Velmora3");
        if (::link(QFile::encodeName(Program).constData(), Linked.constData()) != 0 &&
            !QFile::copy(Program, Root + "/bin/Velmora3"))
            return Why = "the program could not be placed", false;
        if (!WriteText(Root + "/bin/Data.txt", QFile::encodeName(Root + "/data") + "\n") ||
            !WriteText(Settings(), "[Main]\nComPort=" + QFile::encodeName(ComPort) + "\n" + MoreMain))
            return Why = "the files could not be written", false;
        return true;
    }
    QString Program() const { return FRoot->path() + "/bin/Velmora3"; }
    QString Settings() const { return FRoot->path() + "/data/Velmora3.INI"; }
    QString Report() const { return FRoot->path() + "/report.txt"; }
    QString Home() const { return FRoot->path() + "/home"; }
    QString Data() const { return FRoot->path() + "/data"; }

  private:
    std::unique_ptr<QTemporaryDir> FRoot;
};

// The program in Folder, offscreen, with the operator library playing Steps.
bool StartProgram(QProcess& P, const TProgramFolder& Folder, const char* Steps)
{
    QProcessEnvironment Env = QProcessEnvironment::systemEnvironment();
    for (const char* Name : {"DISPLAY", "WAYLAND_DISPLAY", "XDG_DATA_HOME", "XDG_CONFIG_HOME"})
        Env.remove(Name);
    Env.insert("HOME", Folder.Home());
    Env.insert("QT_QPA_PLATFORM", "offscreen");
    Env.insert("ASAN_OPTIONS", "detect_leaks=0:verify_asan_link_order=0");
    Env.insert("LD_PRELOAD", VELMORA_OPERATOR_LIB);
    Env.insert("VELMORA_OPERATOR", Steps);
    Env.insert("VELMORA_OPERATOR_REPORT", Folder.Report());
    P.setProcessEnvironment(Env);
    P.setProcessChannelMode(QProcess::MergedChannels);
    P.start(Folder.Program(), {});
    return P.waitForStarted(20000);
}

// The program ends at once after Since, normally, through the window's close
// path. A bound on a hang is waited for generously so a stuck program is
// seen (and killed); false when it did not end.
bool EndsAtOnce(QProcess& P, const TProgramFolder& Folder, const QElapsedTimer& Since,
                const std::function<void()>& Meanwhile)
{
    const bool Ended = PumpEventsUntil(
        [&] {
            Meanwhile();
            return P.state() == QProcess::NotRunning;
        },
        20000);
    const qint64 Took = Since.elapsed();
    if (!Ended) {
        P.kill();
        P.waitForFinished(5000);
    }
    const std::string Said = (ReadText(Folder.Report()) + P.readAll()).toStdString();
    EXPECT_TRUE(Ended) << "still running 20 s later\n" << Said;
    if (!Ended)
        return false;
    EXPECT_LE(Took, EndWithinMs) << Said;
    EXPECT_EQ(P.exitStatus(), QProcess::NormalExit) << Said;
    EXPECT_EQ(P.exitCode(), 0) << Said;
    EXPECT_TRUE(ReadText(Folder.Settings()).contains("Width")) << "the window's close path stored its place";
    return true;
}

// Every log, comments, track and simulation file below Folder.
QStringList SessionFiles(const QString& Folder)
{
    QStringList Found;
    QDirIterator It(Folder, {"*.qkl", "*.qkc", "*.qkg", "*.qks"}, QDir::Files, QDirIterator::Subdirectories);
    while (It.hasNext())
        Found << It.next();
    return Found;
}

} // namespace

TEST(ProgramEnding, SigtermOrExitDuringTheSearchEndsTheProgramAtOnce)
{
    const struct
    {
        const char* What;
        const char* Steps;
        bool Signal;
    } Cases[] = {
        {"SIGTERM", "connect", true},
        {"Exit", "connect,wait 5,exit", false},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.What);
        TPseudoTerminal Pty;
        if (!Pty.open())
            GTEST_SKIP() << "no pseudo-terminals on this system";
        TProgramFolder Folder;
        QString Why;
        ASSERT_TRUE(Folder.Make(Pty.slavePath(), Why)) << Why.toStdString();

        QProcess P;
        ASSERT_TRUE(StartProgram(P, Folder, C.Steps));

        // The search is probing once the instrument sees the identify frame.
        QByteArray Seen;
        ASSERT_TRUE(PumpEventsUntil(
            [&] {
                Seen += Pty.readAvailable(0);
                return Seen.contains(IdentifyFrame) || P.state() == QProcess::NotRunning;
            },
            60000));
        ASSERT_TRUE(Seen.contains(IdentifyFrame)) << P.readAll().toStdString();

        QElapsedTimer Since;
        if (C.Signal) {
            Since.start();
            ::kill(pid_t(P.processId()), SIGTERM);
        } else {
            ASSERT_TRUE(PumpEventsUntil(
                [&] {
                    Pty.readAvailable(0);
                    return ReadText(Folder.Report()).contains("step: exit") ||
                           P.state() == QProcess::NotRunning;
                },
                30000));
            Since.start();
        }
        EndsAtOnce(P, Folder, Since, [&] { Pty.readAvailable(0); });
    }
}

TEST(ProgramEnding, ASignalOrExitWhileTheConfigurationIsReadLeavesNoFilesAndNoInstrumentSettings)
{
    const struct
    {
        const char* What;
        int Signal; // 0: Exit
        const char* Steps;
        int QueryDelayMs;
        quint16 Refused;
    } Cases[] = {
        {"SIGTERM during a slow read-out", SIGTERM, "connect", 300, 0},
        {"SIGHUP during a slow read-out", SIGHUP, "connect", 300, 0},
        {"Ctrl-C during a slow read-out", SIGINT, "connect", 300, 0},
        {"Exit while the instrument refuses a query every time", 0, "connect,wait 10,exit", 20, 110},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.What);
        TPtyCtd Ctd;
        Ctd.QueryDelayMs = C.QueryDelayMs;
        Ctd.RefusedAddress = C.Refused;
        Ctd.RefusedCode = cmdGetCoefficient;
        QString Port, Why;
        if (!Ctd.Open(Port, Why))
            GTEST_SKIP() << "no pseudo-terminal or demo simulation: " << Why.toStdString();
        TProgramFolder Folder;
        ASSERT_TRUE(Folder.Make(Port, Why, "LastFile1=/earlier/session.qkl\n")) << Why.toStdString();

        QProcess P;
        ASSERT_TRUE(StartProgram(P, Folder, C.Steps));
        QElapsedTimer Since;
        if (C.Signal) {
            // Past the component list, a component's reply awaited.
            ASSERT_TRUE(PumpEventsUntil(
                [&] {
                    return (Ctd.Queries() >= 3 && Ctd.QueryPending()) || P.state() == QProcess::NotRunning;
                },
                60000));
            Since.start();
            ::kill(pid_t(P.processId()), C.Signal);
        } else {
            ASSERT_TRUE(PumpEventsUntil(
                [&] {
                    return ReadText(Folder.Report()).contains("step: exit") ||
                           P.state() == QProcess::NotRunning;
                },
                60000));
            Since.start();
            EXPECT_GE(Ctd.Refusals(), 6) << "refused in more than one read-out before Exit";
        }
        if (!EndsAtOnce(P, Folder, Since, [] {}))
            continue;
        EXPECT_EQ(SessionFiles(Folder.Data()), QStringList()) << "no log and no simulation file";
        const QByteArray Settings = ReadText(Folder.Settings());
        TQKIniFile Ini(Folder.Settings());
        EXPECT_EQ(Ini.ReadString("Main", "LastFile1", {}), "/earlier/session.qkl");
        EXPECT_EQ(Ini.ReadString("Main", "LastFile2", {}), "");
        EXPECT_FALSE(Settings.contains("\n[" + QByteArray::number(Ctd.IdentNo())))
            << "no setting of the instrument\n"
            << Settings.toStdString();
    }
}
