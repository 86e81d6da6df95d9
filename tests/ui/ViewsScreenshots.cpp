// Screenshots of the views as an operator sees them, for looking at by eye:
// run with VELMORA_SHOTS=<folder> (under xvfb-run with QT_QPA_PLATFORM=xcb,
// or offscreen); without it the test is skipped.
#include "ViewsTestSupport.h"

#include "QKSampleTable.h"
#include "QKScrollBar.h"

#include <QDir>
#include <QPixmap>
#include <gtest/gtest.h>

using namespace ViewsTest;

namespace {
QString ShotFolder()
{
    return qEnvironmentVariable("VELMORA_SHOTS");
}

void Save(QWidget* W, const QString& Name)
{
    QCoreApplication::processEvents();
    ASSERT_TRUE(W->grab().save(QDir(ShotFolder()).filePath(Name + ".png"))) << Name.toStdString();
}

void AddComment(TQKDevice& D, int Sample, quint8 Kind)
{
    TMessData& M = D.CommentMarks[D.CommentMarks.Add()];
    M.Value = Start + Sample * Second;
    M.Tag = Kind;
}
} // namespace

TEST(ViewsScreenshots, SaveViews)
{
    if (ShotFolder().isEmpty())
        GTEST_SKIP() << "VELMORA_SHOTS not set";
    QDir().mkpath(ShotFolder());

    // Offline: a file of 20 minutes with a gap and three comments.
    {
        TViewsRig R(1200, 400, 460);
        AddComment(R.D, 200, 1);
        AddComment(R.D, 700, 2);
        AddComment(R.D, 1000, 3);
        R.ShowHost();
        R.D.SwitchView(vwTimeGraph);
        Save(R.Host.get(), "time_graph_offline");
        R.D.SelectComponent(R.Sal.get());
        R.Sal->SelectChannel();
        Save(R.Host.get(), "time_graph_salinity_axis");
        R.Graph()->Chart().ZoomInStep();
        R.Graph()->Chart().ZoomInStep();
        Save(R.Host.get(), "time_graph_zoomed");
        R.D.SwitchView(vwPressureGraph);
        Save(R.Host.get(), "pressure_graph");
        R.D.GPSPanelVisible = true;
        R.D.SwitchView(vwTable);
        Save(R.Host.get(), "table");
    }
    // Online: the graph follows the newest sample.
    {
        TViewsRig R(300);
        R.D.DeviceConnected = true;
        R.D.Online = true;
        R.ShowHost();
        R.D.SwitchView(vwTimeGraph);
        Save(R.Host.get(), "online_first_minutes");
        for (int I = 0; I < 600; ++I) {
            R.AddSamples(1);
            R.D.UpdateViewAfterSample();
        }
        Save(R.Host.get(), "online_after_15_minutes");
        R.D.SwitchView(vwTable);
        R.D.UpdateViewAfterSample();
        Save(R.Host.get(), "online_table");
    }
}
