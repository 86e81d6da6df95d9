#pragma once
// The small always-on-top window "GPSData" with the newest position.

#include <QWidget>
#include <functional>

class QLabel;

class TfoQKGPSData : public QWidget
{
    Q_OBJECT

  public:
    explicit TfoQKGPSData(QWidget* Parent = nullptr);

    QLabel* laLatitude = nullptr;
    QLabel* laLongitude = nullptr;
    QLabel* laUTC = nullptr;
    std::function<void()> OnClose;

    void ClearLabels();
    void ShowPosition(const QString& Latitude, const QString& Longitude, const QString& UTC);
    void SetBackground(const QColor& Color);

  protected:
    void closeEvent(QCloseEvent* Event) override;
};
