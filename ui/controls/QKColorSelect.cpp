#include "controls/QKColorSelect.h"

#include "controls/QKColorSpectrum.h"

#include <QMouseEvent>
#include <QPainter>

namespace {

// The spectrum shows from (1, 1): row 0 and column 0 are the field's border.
constexpr int kFieldOffset = 1;
// The initial colour, pure red in the stored form.
constexpr quint32 kInitialColor = 0x020000FF;

} // namespace

TQKColorSelect::TQKColorSelect(QWidget* Parent) : QWidget(Parent), FColor(TColorToColor(kInitialColor))
{
    resize(kFieldWidth, kFieldHeight);
}

void TQKColorSelect::SetSpectrum(const QImage* Spectrum)
{
    FSpectrum = Spectrum;
    update();
}

bool TQKColorSelect::IsInsideField(QPoint P)
{
    return P.x() > 0 && P.x() < kFieldWidth && P.y() > 0 && P.y() <= kFieldHeight - 1;
}

QPoint TQKColorSelect::SpectrumPixelAt(QPoint P, const QImage& Spectrum)
{
    const int X = qBound(kFieldOffset, P.x(), qMax(kFieldOffset, Spectrum.width() - 1));
    const int Y = qBound(kFieldOffset, P.y(), qMax(kFieldOffset, Spectrum.height() - 1));
    return QPoint(X, Y);
}

void TQKColorSelect::paintEvent(QPaintEvent* Event)
{
    if (!FSpectrum || FSpectrum->isNull())
        return;
    QPainter Painter(this);
    // Only the part of the bitmap that exists: from (1, 1) to its last pixel.
    const QRect Source(kFieldOffset, kFieldOffset, FSpectrum->width() - kFieldOffset,
                       FSpectrum->height() - kFieldOffset);
    Painter.drawImage(QPoint(kFieldOffset, kFieldOffset), *FSpectrum, Source);
}

void TQKColorSelect::PickAt(QPoint P)
{
    if (!FSpectrum || FSpectrum->width() <= kFieldOffset || FSpectrum->height() <= kFieldOffset)
        return;
    const QPoint Pixel = SpectrumPixelAt(P, *FSpectrum);
    FColor = FSpectrum->pixelColor(Pixel);
    if (OnColorChanged)
        OnColorChanged(FColor);
}

void TQKColorSelect::mousePressEvent(QMouseEvent* Event)
{
    const QPoint P = Event->position().toPoint();
    if (Event->buttons() == Qt::LeftButton && IsInsideField(P))
        PickAt(P);
}

void TQKColorSelect::mouseMoveEvent(QMouseEvent* Event)
{
    if (Event->buttons() == Qt::LeftButton)
        PickAt(Event->position().toPoint());
}
