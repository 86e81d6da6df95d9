#pragma once
// Paints one report page on white paper at the preview's zoom.

#include "report/QKReportPage.h"

#include <QWidget>

class TQKReportPageWidget : public QWidget
{
  public:
    explicit TQKReportPageWidget(QWidget* Parent = nullptr) : QWidget(Parent) {}
    void SetPage(TQKReportPage Page, double PixelsPerMm);
    const TQKReportPage& Page() const { return FPage; }

  protected:
    void paintEvent(QPaintEvent* Event) override;

  private:
    TQKReportPage FPage;
    double FPixelsPerMm = 96 / 25.4;
};
