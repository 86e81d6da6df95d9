#include "gps/QKSerialComportConfig.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The window manager's icon and buttons beside the caption.
constexpr int TitleButtonsWidth = 4 * 24;

} // namespace

TfoQKSerialComportConfig::TfoQKSerialComportConfig(bool WithActive, QWidget* Parent) : QDialog(Parent)
{
    setWindowTitle(WithActive ? QStringLiteral("Serial Pressure Out Configuration")
                              : QStringLiteral("COMport Configuration"));
    auto* Layout = new QVBoxLayout(this);
    auto* Form = new QFormLayout;
    if (WithActive) {
        cbActive = new QCheckBox(QStringLiteral("On"), this);
        Form->addRow(cbActive);
    }
    cbPort = new QComboBox(this);
    cbPort->setObjectName(QStringLiteral("cbPort"));
    cbPort->setEditable(true); // a device path such as /dev/pts/7 may be typed
    cbBaud = new QComboBox(this);
    cbBaud->setObjectName(QStringLiteral("cbBaud"));
    Form->addRow(QStringLiteral("COMport :"), cbPort);
    Form->addRow(QStringLiteral("Baudrate :"), cbBaud);
    Layout->addLayout(Form);
    if (WithActive) {
        auto* Help =
            new QLabel(QStringLiteral("When enabled, pressure will be output to serial port in ASCII "
                                      "format.<br>Example: $PQKIP,73.12<br>Right-click on pressure "
                                      "component to change no. of decimal places."),
                       this);
        QFont F = Help->font();
        F.setPointSize(10);
        Help->setFont(F);
        Help->setWordWrap(true);
        Layout->addWidget(Help);
    }
    auto* Buttons = new QHBoxLayout;
    auto* Ok = new QPushButton(QStringLiteral("&OK"), this);
    auto* Cancel = new QPushButton(QStringLiteral("&Abbrechen"), this);
    Ok->setDefault(true);
    connect(Ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(Cancel, &QPushButton::clicked, this, &QDialog::reject);
    Buttons->addStretch(1);
    Buttons->addWidget(Ok);
    Buttons->addWidget(Cancel);
    Layout->addLayout(Buttons);
    // Wide enough that the title bar shows the whole caption.
    QFont Title = QFontDatabase::systemFont(QFontDatabase::TitleFont);
    Title.setBold(true);
    setMinimumWidth(QFontMetrics(Title).horizontalAdvance(windowTitle()) + TitleButtonsWidth);
}

void TfoQKSerialComportConfig::Fill(const QStringList& Ports, const QString& Port, const QStringList& Bauds,
                                    const QString& Baud)
{
    cbPort->clear();
    cbPort->addItems(Ports);
    const int P = Ports.indexOf(Port);
    if (P >= 0)
        cbPort->setCurrentIndex(P);
    else if (!Port.isEmpty())
        cbPort->setEditText(Port);
    cbBaud->clear();
    cbBaud->addItems(Bauds);
    cbBaud->setCurrentIndex(std::max(0, int(Bauds.indexOf(Baud))));
}
