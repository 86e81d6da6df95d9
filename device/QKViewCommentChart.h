#pragma once
// The time graph as the comments see it: the device's view answers whether
// the graph is shown, makes its comment boxes and moves its time axis.

#include "interfaces/QKDeviceFileUi.h"

class TQKDeviceViews;

class TQKViewCommentChart : public TQKCommentChart
{
  public:
    explicit TQKViewCommentChart(TQKDeviceViews& Views) : D(Views) {}

    bool TimeGraphShown() const override;
    void CreateCommentSeries() override;
    void BottomAxisRange(double& Min, double& Max) const override;
    // The scroll bar follows the new range.
    void SetBottomAxisRange(double Min, double Max) override;
    void RepaintChart() override;

  private:
    TQKDeviceViews& D;
};
