// A log with a gap record in the middle, opened through the main window with
// the real component types: in every visible range, zoom step and scroll
// position the time graph draws the samples on both sides of the gap, and the
// time axis's last label stays inside the picture.

#include "MainWindowTestSupport.h"

#include "QKComponentTypes.h"
#include "chart/QKChartAdapter.h"
#include "comp/QKComponentRegistry.h"
#include "comp/QKDeviceContext.h"
#include "core/QKFunctions.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

namespace {
constexpr int Before = 60, GapSamples = 30, After = 60; // ends on a whole half minute

QString DemoSimulation()
{
    return QStringLiteral(VELMORA_SOURCE_DATA) + "/Simulations/SIM_TRV 1001.qks";
}

// A data frame of the demo's pressure, temperature and conductivity channels.
QByteArray DataPayload(int I)
{
    return QByteArray::fromHex("000013") + QByteArray("\x00\xB4", 2) + WordToBE(quint16(1000 + 37 * I)) +
           WordToBE(0x4000) + WordToBE(quint16(17000 + 13 * (I % 40))) + WordToBE(quint16(42000 + 7 * I));
}

QByteArray Record(char Kind, const QByteArray& Data)
{
    return QByteArray(1, Kind) + QByteArray(1, char(Data.size())) + Data;
}

// The demo simulation's header as an online log's, its configuration records, then the samples.
QByteArray LogWithGap(const QByteArray& Sim)
{
    const QByteArray Start = Sim.mid(2, 7), TypeAndIdent = Sim.mid(9, 4);
    QByteArray Log = Record(1, Start + TypeAndIdent + Start + QByteArray(1, '\x01')) + Sim.mid(14);
    for (int I = 1; I <= Before; ++I)
        Log += Record(2, DataPayload(I));
    Log += Record(3, LongToBE(GapSamples));
    for (int I = Before + 1; I <= Before + After; ++I)
        Log += Record(2, DataPayload(I));
    return Log;
}

// Each curve's axis spans its values (the zoom steps also narrow them), so no sample is clipped away
// vertically.
void FitValueAxes(TQKChart& C)
{
    for (const auto& S : C.Series()) {
        if (!S->YList || !S->VertAxis)
            continue;
        double Lo = 1e300, Hi = -1e300;
        for (int I = 1; I < S->YList->Count(); ++I)
            if (!(*S->YList)[I].Gap && std::isfinite((*S->YList)[I].Value)) {
                Lo = std::min(Lo, (*S->YList)[I].Value);
                Hi = std::max(Hi, (*S->YList)[I].Value);
            }
        C.SetAxisRange(*S->VertAxis, Lo - 1, Hi + 1);
    }
}

// Every sample in the visible time range lies on a drawn polyline of every curve.
void ExpectEverySampleDrawn(TQKChart& C, int Samples, const std::string& Where)
{
    FitValueAxes(C);
    QImage Picture(C.size(), QImage::Format_RGB32);
    QPainter P(&Picture);
    C.render(P, C.rect());
    int Curves = 0;
    for (const auto& S : C.Series()) {
        if (!S->Active || !S->YList)
            continue;
        ++Curves;
        std::vector<std::pair<int, int>> Spans;
        for (const QPolygon& L : S->LastLines()) {
            const auto [Lo, Hi] =
                std::minmax_element(L.begin(), L.end(), [](QPoint A, QPoint B) { return A.x() < B.x(); });
            Spans.emplace_back(Lo->x(), Hi->x());
        }
        for (int I = 1; I <= Samples; ++I) {
            const TMessData& Y = (*S->YList)[I];
            const double T = C.DataStart + I * QKChart::OneSecond;
            if (Y.Gap || !std::isfinite(Y.Value) || T < C.BottomAxis().Minimum || T > C.BottomAxis().Maximum)
                continue;
            const int X = C.BottomAxis().CalcPosValue(T);
            const bool Drawn = std::any_of(Spans.begin(), Spans.end(),
                                           [X](auto Sp) { return Sp.first <= X && X <= Sp.second; });
            ASSERT_TRUE(Drawn) << Where << ": sample " << I << " of " << S->Title.toStdString();
        }
    }
    EXPECT_GT(Curves, 0) << Where;
}
} // namespace

TEST(ChartGapReplay, SamplesOnBothSidesOfAGapAreDrawnInEveryRange)
{
    QFile Sim(DemoSimulation());
    ASSERT_TRUE(Sim.open(QIODevice::ReadOnly));
    QKComponentRegistry::Clear();
    RegisterAllComponentTypes();
    TMainWindowFixture F;
    const QString Log = F.Data + "/gap.qkl";
    {
        QFile Out(Log);
        ASSERT_TRUE(Out.open(QIODevice::WriteOnly));
        Out.write(LogWithGap(Sim.readAll()));
    }
    TfoMain& M = F.Create(true);
    M.show();
    M.OpenFile(Log);
    TQKMainDevice& D = M.Device();
    ASSERT_EQ(D.SampleCount, Before + GapSamples + After) << F.Messages.join("|").toStdString();
    if (D.Views().View != vwTimeGraph)
        M.acMonitoringModeView0->trigger();
    auto* Graph = dynamic_cast<TQKChartAdapter*>(D.Views().GraphChart);
    ASSERT_NE(Graph, nullptr);
    TQKChart& C = Graph->Chart();
    C.ZoomToAll();
    ExpectEverySampleDrawn(C, D.SampleCount, "full view");
    for (int Zoom = 1; Zoom <= 12 && !HasFailure(); ++Zoom) {
        C.ZoomInStep();
        const qint64 Page = C.HorizontalBar->PageSize();
        for (qint64 Pos = C.HorizontalBar->Min(); Pos <= C.HorizontalBar->Max() && !HasFailure();
             Pos += std::max<qint64>(Page / 3, 1000)) {
            qint64 P = Pos;
            C.HorizontalScroll(scTrack, P);
            C.HorizontalScroll(scEndScroll, P);
            ExpectEverySampleDrawn(C, D.SampleCount,
                                   "zoom " + std::to_string(Zoom) + " at " + std::to_string(Pos) + " ms");
        }
    }

    // The last label of the full view sits on the plot's right edge: drawn inside the picture,
    // nothing reaches the room beside it.
    C.ZoomToAll();
    QImage Wide(C.width() + 100, C.height(), QImage::Format_RGB32);
    Wide.fill(Qt::white);
    {
        QPainter P(&Wide);
        C.render(P, C.rect());
    }
    int Ink = 0;
    for (int Y = 0; Y < Wide.height(); ++Y)
        for (int X = C.width(); X < Wide.width(); ++X)
            Ink += Wide.pixel(X, Y) != QColor(Qt::white).rgb();
    EXPECT_EQ(Ink, 0);
    QKComponentRegistry::Clear();
}
