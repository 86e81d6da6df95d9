#pragma once
// What the chart reads and writes of the device object that owns it.

class QWidget;

class TQKChartHost
{
  public:
    virtual ~TQKChartHost() = default;
    virtual double SessionStart() const = 0;
    virtual int SampleCount() const = 0;
    virtual int CursorSample() const = 0;
    virtual bool Online() const = 0;
    // The window the chart's scroll bars live on (may be null).
    virtual QWidget* DiagramWindow() const = 0;
    virtual void SetRescaleCountdown(int Count) = 0;
    virtual void ShowCursorSample(int Sample) = 0;
};
