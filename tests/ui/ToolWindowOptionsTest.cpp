/*
 * Runs the options dialogs without a user and compares the callbacks they fire with the changes
 * made. Colour, pen width and decimals act at once and are put back on cancel, whereas axis limits
 * and the averaging range are corrected first and reported on OK. The battery dialog reports on OK
 * only. A recorder turns the callbacks into strings, so their order and values can be compared
 * together.
 */
#include "edits/QKDoubleEdit.h"
#include "windows/QKfoBatteryOptions.h"
#include "windows/QKfoOptions.h"

#include <QCheckBox>
#include <QComboBox>
#include <QStringList>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Writes the callbacks down as text in the order they arrive. They capture this, so the recorder
// must outlive the dialog and must not be moved; the tests declare it first for that reason.
struct TRecorder
{
    QStringList Calls;
    TQKOptionsCallbacks Callbacks()
    {
        TQKOptionsCallbacks C;
        // Six hex digits padded with zeros: 0x0000FF is recorded as "0000ff".
        C.Color = [this](TColor V) { Calls << QString("Color %1").arg(V, 6, 16, QChar('0')); };
        C.PenWidth = [this](int V) { Calls << QString("PenWidth %1").arg(V); };
        C.LineVisible = [this](bool V) { Calls << QString("LineVisible %1").arg(V); };
        C.LineInverted = [this](bool V) { Calls << QString("LineInverted %1").arg(V); };
        C.ValueWindow = [this](bool V) { Calls << QString("ValueWindow %1").arg(V); };
        C.AlarmHigh = [this](double V) { Calls << QString("AlarmHigh %1").arg(V); };
        C.AlarmLow = [this](double V) { Calls << QString("AlarmLow %1").arg(V); };
        C.DoAlarmHigh = [this](bool V) { Calls << QString("DoAlarmHigh %1").arg(V); };
        C.DoAlarmLow = [this](bool V) { Calls << QString("DoAlarmLow %1").arg(V); };
        C.AxisRange = [this](double Min, double Max) {
            Calls << QString("AxisRange %1 %2").arg(Min).arg(Max);
        };
        C.Decimals = [this](int V) { Calls << QString("Decimals %1").arg(V); };
        C.FilterNo = [this](int V) { Calls << QString("FilterNo %1").arg(V); };
        C.FilterRange = [this](int V) { Calls << QString("FilterRange %1").arg(V); };
        return C;
    }
};

// The starting state the tests measure changes against: axis 0 to 100, 2 decimals, pen width 1 and
// averaging range 5.
TQKOptionsValues Values()
{
    TQKOptionsValues V;
    V.CompUnit = "dbar";
    V.Decimals = 2;
    V.DefaultDecimals = 3;
    V.YAxisMax = 100;
    V.YAxisMin = 0;
    V.DefaultYMax = 6000;
    V.DefaultYMin = 0;
    V.Filter1Range = 5;
    V.PenWidth = 1;
    V.CompColor = 0x0000FF;
    return V;
}

} // namespace

TEST(ToolWindowOptionsTest, OkWithNothingChangedFiresNothing)
{
    TRecorder R;
    TQKfoOptions D(Values(), R.Callbacks());
    D.OkClicked();
    EXPECT_TRUE(R.Calls.isEmpty());
}

TEST(ToolWindowOptionsTest, CancelRestoresTheLiveSettings)
{
    TRecorder R;
    TQKfoOptions D(Values(), R.Callbacks());
    D.ColorChanged(QColor(0, 255, 0));
    D.cbPenWidth->setCurrentIndex(3);
    // Setting the index from code does not emit activated, which Qt sends for a user's choice
    // only, so it is emitted by hand.
    Q_EMIT D.cbPenWidth->activated(3);
    D.DecimalsChanged(5);
    EXPECT_EQ(D.edYMax->Format(), "0.00000");
    // Drops the calls of the live changes, so that what follows can only come from the cancel.
    R.Calls.clear();
    D.reject();
    EXPECT_TRUE(R.Calls.contains("Color 0000ff"));
    EXPECT_TRUE(R.Calls.contains("PenWidth 1"));
    EXPECT_TRUE(R.Calls.contains("Decimals 2"));
}

TEST(ToolWindowOptionsTest, YLimitsStayOrderedAndBothChangesReportThePair)
{
    TRecorder R;
    TQKfoOptions D(Values(), R.Callbacks());
    D.edYMin->SetAsDouble(50);
    D.edYMax->SetAsDouble(20);
    // Leaving the field compares the limits: 20 is below the minimum of 50, so the maximum becomes
    // 50 + 1 = 51.
    D.YMaxExit();
    EXPECT_DOUBLE_EQ(D.edYMax->AsDouble(), 51);
    D.OkClicked();
    // Both limits differ from the starting 0 and 100, so two reports come, and both carry the
    // final pair.
    EXPECT_EQ(R.Calls, QStringList({"AxisRange 50 51", "AxisRange 50 51"}));
}

TEST(ToolWindowOptionsTest, AveragingRangeIsAtLeastTwo)
{
    TRecorder R;
    TQKfoOptions D(Values(), R.Callbacks());
    // An average over 1 value is raised to 2, and the corrected number is what OK reports.
    D.edFilter1Range->SetAsDouble(1);
    D.FilterRangeExit();
    EXPECT_DOUBLE_EQ(D.edFilter1Range->AsDouble(), 2);
    D.OkClicked();
    EXPECT_EQ(R.Calls, QStringList({"FilterRange 2"}));
}

TEST(ToolWindowOptionsTest, EnterInAnEditChecksTheLimitsAndTheRangeToo)
{
    TRecorder R;
    TQKfoOptions D(Values(), R.Callbacks());
    D.show();
    // Typed and closed with Enter: no edit was left, OK checks them.
    D.edFilter1Range->selectAll();
    QTest::keyClicks(D.edFilter1Range, "1");
    D.edYMax->selectAll();
    QTest::keyClicks(D.edYMax, "0");
    QTest::keyClick(D.edYMax, Qt::Key_Return);
    EXPECT_EQ(D.result(), QDialog::Accepted);
    EXPECT_DOUBLE_EQ(D.edYMax->AsDouble(), 1);
    EXPECT_DOUBLE_EQ(D.edFilter1Range->AsDouble(), 2);
    // The typed maximum of 0 equals the minimum and becomes 1. The minimum itself did not change,
    // so the axis is reported once here, before the filter range.
    EXPECT_EQ(R.Calls, QStringList({"AxisRange 0 1", "FilterRange 2"}));
}

TEST(ToolWindowOptionsTest, BatteryOptionsReportWhatChangedOnOkOnly)
{
    std::vector<QString> Calls;
    // Both dialogs write to the same list, which must still be empty after the first one for the
    // later checks to hold.
    const auto Make = [&Calls](TQKfoBatteryOptions& D) {
        D.OnDoAlarmLow = [&Calls](bool V) { Calls.push_back(QString("Do %1").arg(V)); };
        D.OnAlarmLow = [&Calls](double V) { Calls.push_back(QString("Low %1").arg(V)); };
    };
    TQKfoBatteryOptions Unchanged(false, 9.5);
    Make(Unchanged);
    Unchanged.OkClicked();
    EXPECT_TRUE(Calls.empty());

    TQKfoBatteryOptions D(false, 9.5);
    Make(D);
    D.cbDoAlarmMin->setChecked(true);
    D.edAlarmMin->selectAll();
    // A decimal comma is accepted: "8,7" is reported as 8.7.
    QTest::keyClicks(D.edAlarmMin, "8,7");
    D.reject();
    EXPECT_TRUE(Calls.empty()) << "Cancel changes nothing";
    // The fields keep their content after reject, so OK on the same object now finds both changes.
    D.OkClicked();
    EXPECT_EQ(Calls, (std::vector<QString>{"Do 1", "Low 8.7"}));
}
