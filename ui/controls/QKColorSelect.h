#pragma once
// The colour field of the channel options: shows the shared spectrum and picks
// the colour under the mouse. Colours are always taken from the spectrum
// itself, never from the screen, so a pick on or beyond the field's edge gets
// the nearest spectrum colour.

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QWidget>
#include <functional>

class TQKColorSelect : public QWidget
{
    Q_OBJECT

  public:
    static constexpr int kFieldWidth = 186;
    static constexpr int kFieldHeight = 129;

    explicit TQKColorSelect(QWidget* Parent = nullptr);

    // The spectrum picture (not owned; the device's shared one).
    void SetSpectrum(const QImage* Spectrum);
    const QImage* Spectrum() const { return FSpectrum; }
    QColor SelectedColor() const { return FColor; }
    void SetSelectedColor(const QColor& Color) { FColor = Color; }

    // A press at (X, Y) selects only inside the field: 0 < X < 186, 0 < Y <= 128.
    static bool IsInsideField(QPoint P);
    // The spectrum pixel shown at control point P, held inside the bitmap.
    static QPoint SpectrumPixelAt(QPoint P, const QImage& Spectrum);

    std::function<void(const QColor& Color)> OnColorChanged;

  protected:
    void paintEvent(QPaintEvent* Event) override;
    void mousePressEvent(QMouseEvent* Event) override;
    void mouseMoveEvent(QMouseEvent* Event) override;

  private:
    void PickAt(QPoint P);

    const QImage* FSpectrum = nullptr;
    QColor FColor;
};
