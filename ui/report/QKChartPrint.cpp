#include "report/QKChartPrint.h"

#include "QKDevice.h"
#include "QKDeviceViews.h"
#include "chart/QKChartAdapter.h"
#include "chart/QKChartAxisPainter.h"
#include "chart/QKChartSeriesAdapter.h"
#include "comp/QKDevCompMonitoring.h"
#include "core/QKDeviceTypes.h"
#include "interfaces/QKReportPreviewIntf.h"
#include "report/QKReport.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>

namespace {

constexpr double OneSecond = 1.0 / 86400.0;
constexpr double PageWidth = 297, PageHeight = 210, Margin = 10;
constexpr double TitleHeight = 8, LegendLine = 5;
const QString TimeFormat = QStringLiteral("yyyy-mm-dd hh:nn:ss");
constexpr int PrintTimeGraphMarginLeft = 60;

TQKPageItem TextItem(const QRectF& R, const QString& Text, double Size, bool Bold)
{
    TQKPageItem I;
    I.Rect = R;
    I.Text = Text;
    I.FontName = QStringLiteral("Arial");
    I.FontSize = Size;
    I.Bold = Bold;
    I.Align = Qt::AlignLeft | Qt::AlignVCenter;
    return I;
}

} // namespace

bool PrintChart(TQKDevice& D, TQKReportPreviewIntf& Preview)
{
    auto* Adapter = dynamic_cast<TQKChartAdapter*>(D.Views().GraphChart);
    if (!Adapter || (D.Views().View != 0 && D.Views().View != 1))
        return false;
    const bool Pressure = Adapter->IsPressureGraph();
    // The pressure graph covers the session, the time graph what is visible of it.
    const double Start = Pressure ? D.SessionStart + OneSecond : Adapter->BottomMin();
    const double End = Pressure ? D.SessionStart + D.SampleCount * OneSecond : Adapter->BottomMax();
    const QString Title = "QUARN-TEKS   " + DeviceTypeRow(D.DeviceType).LongName + " " + D.DeviceName + " " +
                          QString::number(D.IdentNo) + "      Start: " + FormatDateTime(TimeFormat, Start) +
                          "     End: " + FormatDateTime(TimeFormat, End);

    TQKReportPage Page;
    Page.Width = PageWidth;
    Page.Height = PageHeight;
    Page.Items.push_back(
        TextItem(QRectF(Margin, Margin, PageWidth - 2 * Margin, TitleHeight), Title, 11, true));
    // The legend: every channel drawn, in its order.
    std::vector<const TQKDevCompMonitoring*> Shown;
    for (const TQKDevCompMonitoring* C : D.Channels)
        if (C->LineVisible)
            Shown.push_back(C);
    const int Columns = 4;
    const int LegendRows = (int(Shown.size()) + Columns - 1) / Columns;
    const double LegendTop = PageHeight - Margin - LegendRows * LegendLine;
    const double ColumnWidth = (PageWidth - 2 * Margin) / Columns;
    for (size_t I = 0; I < Shown.size(); ++I) {
        const TQKDevCompMonitoring* C = Shown[I];
        const QRectF R(Margin + double(I % Columns) * ColumnWidth,
                       LegendTop + double(I / Columns) * LegendLine, ColumnWidth, LegendLine);
        TQKPageItem Swatch;
        Swatch.Kind = TQKPageItem::piPicture;
        Swatch.Rect = QRectF(R.left(), R.top() + 1.5, 6, 2);
        const QColor Color = QColor(int(C->CompColor & 0xFF), int((C->CompColor >> 8) & 0xFF),
                                    int((C->CompColor >> 16) & 0xFF));
        Swatch.Paint = [Color](QPainter& P, const QRectF& T) { P.fillRect(T, Color); };
        Page.Items.push_back(Swatch);
        Page.Items.push_back(TextItem(R.adjusted(8, 0, 0, 0), C->CompName + "  [" + C->CompUnit + "]", 8,
                                      C == D.CurrentChannel));
    }
    // On paper the current channel's axis and the pressure axis carry their
    // names; everything changed for the print is put back after each picture.
    TQKChartAxis* CurrentAxis = nullptr;
    QString CurrentTitle;
    if (const TQKDevCompMonitoring* C = D.CurrentChannel)
        if (auto* A = dynamic_cast<TQKChartAxisAdapter*>(C->Axis)) {
            CurrentAxis = A->Axis();
            CurrentTitle = C->CompName + "  [" + C->CompUnit + "]";
        }
    const QString PressureTitle = Pressure && D.PressureComponent ? D.PressureComponent->CompName + "  [" +
                                                                        D.PressureComponent->CompUnit + "]"
                                                                  : QString();
    TQKPageItem Graph;
    Graph.Kind = TQKPageItem::piPicture;
    Graph.Rect = QRectF(Margin, Margin + TitleHeight + 2, PageWidth - 2 * Margin,
                        LegendTop - (Margin + TitleHeight + 2) - 3);
    Graph.Paint = [Adapter, Pressure, CurrentAxis, CurrentTitle, PressureTitle](QPainter& P,
                                                                                const QRectF& Target) {
        TQKChart& Chart = Adapter->Chart();
        TQKCommentSeries* Comments = Adapter->CommentSeries();
        const bool Cursor = Chart.CursorLineEnabled;
        const bool CommentsShown = Comments && Comments->Active;
        const int MarginLeft = Chart.MarginLeft, MarginTop = Chart.MarginTop;
        const QString LeftTitle = Chart.LeftAxis().Title;
        const QString AxisTitle = CurrentAxis ? CurrentAxis->Title : QString();
        // The picture's own font size decides what room the texts need.
        const QFontMetrics Fm(Chart.font(), P.device());
        const QRect T = Target.toRect();
        // No cursor line on paper.
        Chart.SetCursorLine(false);
        if (Pressure) {
            Chart.LeftAxis().Title = PressureTitle;
            // Two empty lines below the title: room for the channels' axes and their names.
            Chart.MarginTop += 2 * Fm.height();
        } else {
            Chart.MarginLeft = PrintTimeGraphMarginLeft;
            if (Comments)
                Comments->Active = false;
        }
        if (CurrentAxis)
            CurrentAxis->Title = CurrentTitle;
        // The vertical axes' names stay on the paper.
        int Room = 0;
        for (const TQKChartAxis* A : Chart.AllAxes())
            if (A->Visible && !A->Horizontal)
                Room = std::max(Room, VerticalTitleRoom(Fm, *A));
        if (Chart.PlotRectFor(T).left() - T.left() < Room)
            Chart.MarginLeft = Room;
        Chart.render(P, T);
        if (CurrentAxis)
            CurrentAxis->Title = AxisTitle;
        Chart.LeftAxis().Title = LeftTitle;
        Chart.MarginLeft = MarginLeft;
        Chart.MarginTop = MarginTop;
        if (Comments)
            Comments->Active = CommentsShown;
        Chart.SetCursorLine(Cursor);
    };
    Page.Items.push_back(Graph);

    TQKReport Report;
    Report.SetPages({Page});
    Preview.ShowPreview(Report, QStringLiteral("Graph"));
    return true;
}
