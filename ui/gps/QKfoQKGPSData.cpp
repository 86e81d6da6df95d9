#include "gps/QKfoQKGPSData.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QLabel>

namespace {

QLabel* ValueLabel(QWidget* Parent)
{
    auto* L = new QLabel(Parent);
    QFont F(QStringLiteral("Arial"));
    F.setPixelSize(19);
    F.setBold(true);
    L->setFont(F);
    L->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    L->setMinimumWidth(230);
    return L;
}

} // namespace

TfoQKGPSData::TfoQKGPSData(QWidget* Parent) : QWidget(Parent, Qt::Tool | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("GPSData"));
    setWindowTitle(QStringLiteral("GPSData"));
    QFont F(QStringLiteral("Arial"));
    F.setBold(true);
    setFont(F);
    setAutoFillBackground(true);
    auto* Grid = new QGridLayout(this);
    laLatitude = ValueLabel(this);
    laLongitude = ValueLabel(this);
    laUTC = ValueLabel(this);
    const std::pair<const char*, QLabel*> Rows[] = {
        {"Latitude:", laLatitude}, {"Longitude:", laLongitude}, {"UTC:", laUTC}};
    int Row = 0;
    for (const auto& [Caption, Value] : Rows) {
        Grid->addWidget(new QLabel(QString::fromLatin1(Caption), this), Row, 0);
        Grid->addWidget(Value, Row++, 1);
    }
}

void TfoQKGPSData::ClearLabels()
{
    ShowPosition(QString(), QString(), QString());
}

void TfoQKGPSData::ShowPosition(const QString& Latitude, const QString& Longitude, const QString& UTC)
{
    laLatitude->setText(Latitude);
    laLongitude->setText(Longitude);
    laUTC->setText(UTC);
}

void TfoQKGPSData::SetBackground(const QColor& Color)
{
    QPalette P = palette();
    P.setColor(QPalette::Window, Color);
    setPalette(P);
}

void TfoQKGPSData::closeEvent(QCloseEvent* Event)
{
    if (OnClose)
        OnClose();
    QWidget::closeEvent(Event);
}
