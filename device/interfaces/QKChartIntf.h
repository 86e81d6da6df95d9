#pragma once
// What a channel needs of the time and pressure graphs: one fast-line series
// and one custom axis per channel. The chart widget implements these.

#include "core/QKColor.h"

#include <QString>

class TQKMessDataList;

class TQKChartSeriesIntf
{
  public:
    virtual ~TQKChartSeriesIntf() = default;
    virtual bool Active() const = 0;
    virtual void SetActive(bool Active) = 0;
    virtual int LineWidth() const = 0;
    virtual void SetLineWidth(int Width) = 0;
    virtual void SetColor(TColor Color) = 0;
};

class TQKChartAxisIntf
{
  public:
    virtual ~TQKChartAxisIntf() = default;
    virtual void SetVisible(bool Visible) = 0;
    virtual void SetFormat(const QString& Format) = 0;
    virtual void SetIncrement(double Increment) = 0;
    // The chart extension's range setter (keeps minimum below maximum).
    virtual void SetMinMax(double Min, double Max) = 0;
    virtual void SetInverted(bool Inverted) = 0;
};

// How a channel's series is built.
struct TQKSeriesSpec
{
    const TQKMessDataList* XValues = nullptr; // drawn straight from the lists
    const TQKMessDataList* YValues = nullptr;
    bool XDateTime = false;
    bool Ordered = true; // false: no ordering of either list
    bool IgnoreNulls = true;
    bool DrawAllPoints = false;
    QString Title;
    bool Active = true;
    int LineWidth = 1;
    TColor Color = clBlack;
};

// How a channel's custom axis is built.
struct TQKAxisSpec
{
    bool Horizontal = false;
    bool OtherSide = false;
    QString Format;
    double Increment = 1.0;
    double Min = 0.0;
    double Max = 1.0;
    bool Inverted = false;
    int TitleAngle = 0;
    QString TitleFontName;
    int TitleFontPixels = 0;
    TColor TitleColor = clBlack;
    int LabelsSeparation = 0;
};

class TQKChartIntf
{
  public:
    virtual ~TQKChartIntf() = default;
    // The series belongs to the caller: deleting it takes it off the chart.
    // The axis belongs to the chart, which frees it with its custom axes.
    virtual TQKChartSeriesIntf* CreateSeries(const TQKSeriesSpec& Spec) = 0;
    virtual TQKChartAxisIntf* AddCustomAxis(const TQKAxisSpec& Spec) = 0;
    virtual void BindSeriesToAxis(TQKChartSeriesIntf* Series, TQKChartAxisIntf* Axis) = 0;
    // The double-click action: undoes any zoom.
    virtual void UndoZoom() = 0;
};
