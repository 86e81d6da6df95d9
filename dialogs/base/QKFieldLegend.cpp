#include "base/QKFieldLegend.h"

#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QRegularExpression>

TQKFieldLegend::TQKFieldLegend(const QString& Legend, const QString& Sample, QLabel& Field, QWidget* Parent)
    : QWidget(Parent), FLegend(Legend), FSample(Sample), FField(Field)
{
    setObjectName(QStringLiteral("laLegend"));
    int Height = 0;
    for (const QString& Letter : Legend.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        auto* L = new QLabel(Letter, this);
        L->adjustSize();
        Height = std::max(Height, L->height());
        FLetters.push_back(L);
    }
    setFixedHeight(Height);
    FField.installEventFilter(this);
}

bool TQKFieldLegend::eventFilter(QObject* Watched, QEvent* Event)
{
    if (Watched == &FField && (Event->type() == QEvent::Resize || Event->type() == QEvent::Move ||
                               Event->type() == QEvent::FontChange || Event->type() == QEvent::Show))
        Place();
    return QWidget::eventFilter(Watched, Event);
}

void TQKFieldLegend::moveEvent(QMoveEvent* Event)
{
    QWidget::moveEvent(Event);
    Place();
}

void TQKFieldLegend::resizeEvent(QResizeEvent* Event)
{
    QWidget::resizeEvent(Event);
    Place();
}

void TQKFieldLegend::showEvent(QShowEvent* Event)
{
    QWidget::showEvent(Event);
    Place();
}

void TQKFieldLegend::Place()
{
    // Where the label lays out the sample: its box less margin and indent.
    const QFontMetrics M(FField.font());
    const int Inset = FField.margin() + std::max(FField.indent(), 0);
    const QRect Box = FField.contentsRect().adjusted(Inset, 0, -Inset, 0);
    const int Left = M.boundingRect(Box, int(FField.alignment()), FSample).left();
    size_t I = 0;
    for (auto It = QRegularExpression(QStringLiteral("\\d+")).globalMatch(FSample);
         It.hasNext() && I < FLetters.size(); ++I) {
        const QRegularExpressionMatch Run = It.next();
        const int Start = Left + M.horizontalAdvance(FSample.left(int(Run.capturedStart())));
        const int Middle = Start + M.horizontalAdvance(Run.captured()) / 2;
        const int X = mapFromGlobal(FField.mapToGlobal(QPoint(Middle, 0))).x();
        QLabel* L = FLetters[I];
        L->move(X - L->width() / 2, 0);
    }
}
