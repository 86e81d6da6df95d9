#pragma once
// The port dialogs of the GPS link ("COMport Configuration") and of the
// serial pressure out ("Serial Pressure Out Configuration", with "On" and a
// help text): a port and a baud rate chosen from lists.

#include <QDialog>

class QCheckBox;
class QComboBox;

class TfoQKSerialComportConfig : public QDialog
{
    Q_OBJECT

  public:
    // WithActive: the pressure-out form with its "On" box and help text.
    explicit TfoQKSerialComportConfig(bool WithActive, QWidget* Parent = nullptr);

    QCheckBox* cbActive = nullptr; // only in the pressure-out form
    QComboBox* cbPort = nullptr;
    QComboBox* cbBaud = nullptr;

    void Fill(const QStringList& Ports, const QString& Port, const QStringList& Bauds, const QString& Baud);
};
