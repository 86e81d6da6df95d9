#pragma once
// A label the device writes to (the GPS position of the components window).

#include "interfaces/QKDeviceUi.h"

#include <QLabel>

class TQKTextLabel : public QLabel, public TQKTextPanel
{
    Q_OBJECT

  public:
    explicit TQKTextLabel(QWidget* Parent = nullptr) : QLabel(Parent) {}

    void SetText(const QString& Text) override { setText(Text); }
    QString Text() const override { return text(); }
};
