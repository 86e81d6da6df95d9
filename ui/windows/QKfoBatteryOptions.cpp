#include "windows/QKfoBatteryOptions.h"

#include "edits/QKDoubleEdit.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

TQKfoBatteryOptions::TQKfoBatteryOptions(bool DoAlarmLow, double AlarmLow, QWidget* Owner)
    : QDialog(Owner, Qt::Tool), FInitialDo(DoAlarmLow), FInitialValue(AlarmLow)
{
    setObjectName(QStringLiteral("foBatteryOptions"));
    setWindowTitle(QStringLiteral("Options for Battery"));
    resize(ClientWidth, ClientHeight);
    auto* Outer = new QVBoxLayout(this);
    auto* Warnings = new QGroupBox(QStringLiteral(" Warnings "), this);
    auto* Line = new QHBoxLayout(Warnings);
    cbDoAlarmMin = new QCheckBox(QStringLiteral(" low value exception at"), Warnings);
    cbDoAlarmMin->setObjectName(QStringLiteral("cbDoAlarmMin"));
    cbDoAlarmMin->setChecked(DoAlarmLow);
    edAlarmMin = new TQKDoubleEdit(Warnings);
    edAlarmMin->setObjectName(QStringLiteral("edAlarmMin"));
    edAlarmMin->SetFormat(QStringLiteral("0.0"));
    edAlarmMin->SetAsDouble(AlarmLow);
    Line->addWidget(cbDoAlarmMin);
    Line->addWidget(edAlarmMin);
    Outer->addWidget(Warnings);
    auto* Buttons = new QHBoxLayout;
    buOK = new QPushButton(QStringLiteral("OK"), this);
    buOK->setObjectName(QStringLiteral("buOK"));
    buOK->setDefault(true);
    buCancel = new QPushButton(QStringLiteral("Cancel"), this);
    buCancel->setObjectName(QStringLiteral("buCancel"));
    Buttons->addStretch(1);
    Buttons->addWidget(buOK);
    Buttons->addWidget(buCancel);
    Outer->addLayout(Buttons);
    connect(buOK, &QPushButton::clicked, this, &TQKfoBatteryOptions::OkClicked);
    connect(buCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TQKfoBatteryOptions::OkClicked()
{
    if (cbDoAlarmMin->isChecked() != FInitialDo && OnDoAlarmLow)
        OnDoAlarmLow(cbDoAlarmMin->isChecked());
    // A text that is no number keeps the last accepted value.
    const double V = edAlarmMin->AsDouble();
    if (V != FInitialValue && OnAlarmLow)
        OnAlarmLow(V);
    accept();
}
