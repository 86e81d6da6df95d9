#pragma once
// One axis of the chart: its value range, its pixel span and the conversions
// between the two.

#include <QColor>
#include <QString>

class TQKChartAxis
{
  public:
    explicit TQKChartAxis(bool Horizontal = true) : Horizontal(Horizontal) {}

    bool Horizontal;
    bool Inverted = false;
    bool Visible = true;
    bool IsDepth = false; // depth axes take part in nothing here; kept for the rules that skip them
    bool Automatic = true;
    bool AutomaticMinimum = true;
    bool AutomaticMaximum = true;
    int TickLength = 4;
    double Minimum = 0;
    double Maximum = 1;
    // Pixel span: left..right for a horizontal axis, top..bottom for a vertical one.
    int IStartPos = 0;
    int IEndPos = 1;
    // Position of a custom axis across its direction (x of a vertical axis, y of a horizontal one).
    int PositionPixel = 0;
    TQKChartAxis* Master = nullptr; // follows this axis's range
    bool OtherSide = false;         // a horizontal axis above the plot instead of below
    // Labels
    bool DateTimeLabels = false;
    QString DateTimeFormat = QStringLiteral("hh:nn:ss");
    int Decimals = 0;
    double Increment = 0;
    QString Title;
    QColor Color = Qt::black;

    int AxisSize() const { return IEndPos - IStartPos; }
    // Pixel of a value, rounded; far-off values are held to a range that cannot overflow.
    int CalcPosValue(double Value) const;
    double CalcPosValueF(double Value) const;
    // Value at a pixel.
    double CalcPosPoint(int Pixel) const;
    // Per pixel factors for fast loops: pixel = Offset + Value * Scale.
    double PixelScale() const;
    double PixelOffset() const;
};

// A double pixel coordinate turned into an int that cannot overflow (NaN lands far outside).
int SafePixel(double Pixel);
