#include "controls/QKAutoSizePanel.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>
#include <cmath>

TQKAutoSizePanel::TQKAutoSizePanel(QWidget* Parent)
    : QWidget(Parent), FActiveColor(Qt::gray), FInactiveColor(palette().color(QPalette::Button))
{
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
    FitToText();
}

void TQKAutoSizePanel::FitToText()
{
    const int Width = TextWidth() + kTextMargin;
    setMaximumWidth(Width);
    resize(Width, height());
    updateGeometry();
}

// The text's exact width rounded up: the rounded width of QFontMetrics can be
// a fraction of a pixel short, and the text would be shortened in its own field.
int TQKAutoSizePanel::TextWidth() const
{
    return int(std::ceil(QFontMetricsF(font()).horizontalAdvance(FText)));
}

void TQKAutoSizePanel::SetText(const QString& AText)
{
    FText = AText;
    FitToText();
    update();
}

void TQKAutoSizePanel::SetActiveColor(const QColor& C)
{
    FActiveColor = C;
    update();
}

void TQKAutoSizePanel::SetInactiveColor(const QColor& C)
{
    FInactiveColor = C;
    update();
}

QSize TQKAutoSizePanel::sizeHint() const
{
    return QSize(TextWidth() + kTextMargin, fontMetrics().height());
}

QSize TQKAutoSizePanel::minimumSizeHint() const
{
    return QSize(FText.isEmpty() ? 0 : kTextMargin, fontMetrics().height());
}

QString TQKAutoSizePanel::ShownText() const
{
    const int Room = width() - kTextMargin;
    if (TextWidth() <= Room)
        return FText;
    return fontMetrics().elidedText(FText, Qt::ElideMiddle, std::max(0, Room));
}

void TQKAutoSizePanel::paintEvent(QPaintEvent* Event)
{
    QPainter Painter(this);
    Painter.fillRect(rect(), CurrentBackground());
    if (FText.isEmpty())
        return;
    const QFontMetrics Metrics = fontMetrics();
    const QString Shown = ShownText();
    const int X = (width() - Metrics.horizontalAdvance(Shown)) / 2;
    // Centred on the font's line height.
    const int Top = (height() - Metrics.height()) / 2;
    Painter.setPen(palette().color(QPalette::WindowText));
    Painter.drawText(X, Top + Metrics.ascent(), Shown);
}

// A new font changes the text's width.
void TQKAutoSizePanel::changeEvent(QEvent* Event)
{
    if (Event->type() == QEvent::FontChange)
        FitToText();
    QWidget::changeEvent(Event);
}
