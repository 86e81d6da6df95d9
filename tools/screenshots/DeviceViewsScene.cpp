// The device's views in a simulated CTD session: the time graph, the pressure
// graph, the table and a zoomed graph; then the session's log replayed with a
// gap of half a minute in its middle.

#include "ShotSupport.h"

#include "chart/QKChart.h"
#include "main/QKMainDevice.h"
#include "main/unMain.h"
#include "windows/QKfoDiagram.h"

#include <QAbstractButton>
#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QMessageBox>
#include <QTest>

namespace {

// A log is read here as a chain of records: one type byte, one length byte, then that many payload
// bytes.
constexpr quint8 DataRecord = 2;
constexpr quint8 GapRecord = 3;
// Written into the gap record as one byte, so the value has to fit in a byte.
constexpr int GapSamples = 30;

// Returns the first matching entry of the menu, or null when there is none, which makes the scene
// skip itself.
QAction* CtdSimulation(TfoMain& M)
{
    for (QAction* A : M.mmSimulations->actions())
        if (A->text().startsWith(QStringLiteral("TRV")))
            return A;
    return nullptr;
}

// The log with a gap record after half of its data records.
QString WithGap(const QString& Log)
{
    QFile In(Log);
    if (!In.open(QIODevice::ReadOnly))
        return QString();
    const QByteArray File = In.readAll();
    int Data = 0;
    // This first pass only counts. A step is the two header bytes plus the length byte, so a
    // record of length 5 moves Pos by 7. The quint8 cast keeps lengths above 127 from turning
    // negative, and the loop condition ensures both header bytes are there to read.
    for (int Pos = 0; Pos + 2 <= File.size(); Pos += 2 + quint8(File[Pos + 1]))
        Data += quint8(File[Pos]) == DataRecord;
    QByteArray Out;
    int Seen = 0;
    for (int Pos = 0; Pos + 2 <= File.size(); Pos += 2 + quint8(File[Pos + 1])) {
        const QByteArray Rec = File.mid(Pos, 2 + quint8(File[Pos + 1]));
        Out += Rec;
        // Seen grows for data records only, because the type is tested first. With 10 data records
        // the gap follows the fifth; with none or one, Data / 2 is 0, which Seen never equals, so
        // the copy gets no gap. The explicit size 5 is needed because the literal contains zero
        // bytes; type 3, length 4, three zeros and the sample count make six bytes.
        if (quint8(File[Pos]) == DataRecord && ++Seen == Data / 2)
            Out += QByteArray::fromRawData("\x03\x04\x00\x00\x00", 5) + char(GapSamples);
    }
    const QString Name = QFileInfo(Log).path() + QStringLiteral("/gap.qkl");
    QFile Gap(Name);
    if (!Gap.open(QIODevice::WriteOnly) || Gap.write(Out) != Out.size())
        return QString();
    return Name;
}

void ShotViews(TfoMain& M)
{
    QAction* Sim = CtdSimulation(M);
    if (!Sim) {
        Report << QStringLiteral("no CTD simulation in the data folder: views skipped");
        return;
    }
    // The basic session scene has the lower order 100 and ends with its log open, so a replay is
    // closed before the simulation starts.
    if (M.Device().Replaying)
        M.acCloseFile->trigger();
    Sim->trigger();
    QTest::qWait(40000);
    Shot(M, QStringLiteral("20-ctd-time-graph"));
    ShotToolWindows(M, QStringLiteral("20-ctd"));

    M.acMonitoringModeView1->trigger();
    QTest::qWait(3000);
    ShotToolWindows(M, QStringLiteral("21-pressure-graph"));

    M.acMonitoringModeView2->trigger();
    QTest::qWait(2000);
    ShotToolWindows(M, QStringLiteral("22-table"));

    M.acMonitoringModeView0->trigger();
    QTest::qWait(2000);
    // Without a window or chart the drag is left out, but the picture below is still attempted. In
    // a chart of 600 by 400 at the origin the drag runs from (200, 100) to (400, 300).
    if (TQKChart* Chart = M.DiagramWindow ? M.DiagramWindow->findChild<TQKChart*>() : nullptr) {
        // A rectangle drawn to the lower right zooms into it.
        const QRect R = Chart->rect();
        const QPoint From(R.left() + R.width() / 3, R.top() + R.height() / 4);
        const QPoint To(R.left() + R.width() * 2 / 3, R.top() + R.height() * 3 / 4);
        QTest::mousePress(Chart, Qt::LeftButton, Qt::NoModifier, From);
        QTest::mouseMove(Chart, To);
        QTest::mouseRelease(Chart, Qt::LeftButton, Qt::NoModifier, To);
        QTest::qWait(SettleMs);
    }
    ShotToolWindows(M, QStringLiteral("23-zoomed"));

    const QString Log = M.Device().LogFolder + M.Device().LogFileName + QStringLiteral(".qkl");
    // Armed before the trigger, since a modal question would hold up the trigger until it is
    // answered.
    OnNextModal(QStringLiteral("24-stop-question"), [](QWidget& W) {
        if (auto* B = qobject_cast<QMessageBox*>(&W))
            B->button(QMessageBox::Yes)->click();
    });
    M.acStopSession->trigger();
    QTest::qWait(SettleMs);
    M.acCloseFile->trigger();
    QTest::qWait(SettleMs);

    const QString Gap = WithGap(Log);
    if (Gap.isEmpty()) {
        Report << QStringLiteral("the log could not be copied with a gap");
        return;
    }
    M.OpenFile(Gap);
    QTest::qWait(2 * SettleMs);
    Report << QStringLiteral("replayed with a gap: ") + Gap;
    Shot(M, QStringLiteral("25-replay-with-gap-main"));
    ShotToolWindows(M, QStringLiteral("25-replay-with-gap"));
}

const bool Registered = RegisterScene({110, "device views", ShotViews});

} // namespace
