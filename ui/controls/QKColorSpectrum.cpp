#include "controls/QKColorSpectrum.h"

#include <array>
#include <cmath>

namespace {

constexpr int kSegmentColumns = 31;
constexpr int kHueStep = 8;
constexpr int kFull = 255;
constexpr double kShadeSteps = 64.0;

enum class TRamp { Zero, Full, Up, Down };

struct TSpectrumSegment
{
    TRamp R, G, B;
};

// Six segments of 31 columns: red - magenta - blue - cyan - green - yellow - red.
constexpr std::array<TSpectrumSegment, 6> kSegments = {{
    {TRamp::Full, TRamp::Zero, TRamp::Up},
    {TRamp::Down, TRamp::Zero, TRamp::Full},
    {TRamp::Zero, TRamp::Up, TRamp::Full},
    {TRamp::Zero, TRamp::Full, TRamp::Down},
    {TRamp::Up, TRamp::Full, TRamp::Zero},
    {TRamp::Full, TRamp::Down, TRamp::Zero},
}};

int RampValue(TRamp Ramp, int K)
{
    switch (Ramp) {
    case TRamp::Zero:
        return 0;
    case TRamp::Full:
        return kFull;
    case TRamp::Up:
        return kHueStep * K;
    case TRamp::Down:
        return kFull - kHueStep * K;
    }
    return 0;
}

// J steps of 64 from the hue towards white.
int Lightened(int V, int J)
{
    return V == kFull ? kFull : V + static_cast<int>(std::trunc((kFull - V) / kShadeSteps * J));
}

// J steps of 64 from black towards the hue.
int Darkened(int V, int J)
{
    return V == 0 ? 0 : static_cast<int>(std::trunc(V / kShadeSteps * J));
}

int Shaded(int V, int Row)
{
    if (Row < kSpectrumHueRow)
        return Lightened(V, kSpectrumHueRow - Row);
    if (Row > kSpectrumHueRow)
        return Darkened(V, kSpectrumHeight - Row);
    return V;
}

} // namespace

QColor SpectrumHue(int Column)
{
    const int C = qBound(0, Column, kSpectrumWidth - 1);
    const TSpectrumSegment& S = kSegments[C / kSegmentColumns];
    const int K = C % kSegmentColumns;
    return QColor(RampValue(S.R, K), RampValue(S.G, K), RampValue(S.B, K));
}

QColor SpectrumColor(int Column, int Row)
{
    const QColor Hue = SpectrumHue(Column);
    const int R = qBound(0, Row, kSpectrumHeight - 1);
    return QColor(Shaded(Hue.red(), R), Shaded(Hue.green(), R), Shaded(Hue.blue(), R));
}

QImage BuildColorSpectrum()
{
    QImage Image(kSpectrumWidth, kSpectrumHeight, QImage::Format_RGB32);
    for (int Row = 0; Row < kSpectrumHeight; ++Row)
        for (int Column = 0; Column < kSpectrumWidth; ++Column)
            Image.setPixel(Column, Row, SpectrumColor(Column, Row).rgb());
    return Image;
}

quint32 ColorToTColor(const QColor& Color, quint32 Flags)
{
    return Flags | static_cast<quint32>(Color.blue()) << 16 | static_cast<quint32>(Color.green()) << 8 |
           static_cast<quint32>(Color.red());
}

QColor TColorToColor(quint32 Value)
{
    return QColor(Value & 0xFF, (Value >> 8) & 0xFF, (Value >> 16) & 0xFF);
}
