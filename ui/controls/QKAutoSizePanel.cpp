#include "controls/QKAutoSizePanel.h"

#include <QEvent>
#include <QPainter>

TQKAutoSizePanel::TQKAutoSizePanel(QWidget* Parent)
    : QWidget(Parent), FActiveColor(Qt::gray), FInactiveColor(palette().color(QPalette::Button))
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    setFixedWidth(TextWidth() + kTextMargin);
}

int TQKAutoSizePanel::TextWidth() const
{
    return fontMetrics().horizontalAdvance(FText);
}

void TQKAutoSizePanel::SetText(const QString& AText)
{
    FText = AText;
    setFixedWidth(TextWidth() + kTextMargin);
    updateGeometry();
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

void TQKAutoSizePanel::paintEvent(QPaintEvent* Event)
{
    QPainter Painter(this);
    Painter.fillRect(rect(), CurrentBackground());
    if (FText.isEmpty())
        return;
    const QFontMetrics Metrics = fontMetrics();
    const int X = (width() - TextWidth()) / 2;
    // Centred on the font's line height.
    const int Top = (height() - Metrics.height()) / 2;
    Painter.setPen(palette().color(QPalette::WindowText));
    Painter.drawText(X, Top + Metrics.ascent(), FText);
}

// A new font changes the text's width.
void TQKAutoSizePanel::changeEvent(QEvent* Event)
{
    if (Event->type() == QEvent::FontChange)
        setFixedWidth(TextWidth() + kTextMargin);
    QWidget::changeEvent(Event);
}
