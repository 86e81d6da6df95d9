#include "QKViewCommentChart.h"

#include "QKDeviceViews.h"
#include "comp/QKDeviceContext.h"
#include "interfaces/QKViewFactoryIntf.h"

bool TQKViewCommentChart::TimeGraphShown() const
{
    return D.View == vwTimeGraph && D.GraphChart;
}

void TQKViewCommentChart::CreateCommentSeries()
{
    D.CreateCommentSeries();
}

void TQKViewCommentChart::BottomAxisRange(double& Min, double& Max) const
{
    if (!D.GraphChart)
        return;
    Min = D.GraphChart->BottomMin();
    Max = D.GraphChart->BottomMax();
}

void TQKViewCommentChart::SetBottomAxisRange(double Min, double Max)
{
    if (!D.GraphChart)
        return;
    D.GraphChart->SetBottomAxisRange(Min, Max);
    D.GraphChart->BottomRangeChanged(Min, Max);
}

void TQKViewCommentChart::RepaintChart()
{
    if (D.GraphChart)
        D.GraphChart->Repaint();
}
