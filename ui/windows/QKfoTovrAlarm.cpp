#include "windows/QKfoTovrAlarm.h"

#include <QLabel>
#include <QVBoxLayout>

TQKfoTovrAlarm::TQKfoTovrAlarm(QWidget* Owner)
    : QWidget(Owner, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("foTovrAlarm"));
    setWindowTitle(QStringLiteral("Velmora"));
    setFixedSize(ClientWidth, ClientHeight);
    auto* Layout = new QVBoxLayout(this);
    Layout->setContentsMargins(0, 0, 0, 0);
    auto* Panel = new QLabel(QStringLiteral("Injection Cylinder Under Pressure !"), this);
    Panel->setAlignment(Qt::AlignCenter);
    Panel->setAutoFillBackground(true);
    QPalette P = Panel->palette();
    P.setColor(QPalette::Window, Qt::red);
    Panel->setPalette(P);
    QFont F(QStringLiteral("Arial"));
    F.setPixelSize(37);
    F.setBold(true);
    Panel->setFont(F);
    Layout->addWidget(Panel);
}

TQKTovrAlarmForms::~TQKTovrAlarmForms()
{
    delete FForm.data();
}

void TQKTovrAlarmForms::ShowTovrAlarm()
{
    if (!FForm)
        FForm = new TQKfoTovrAlarm(FOwner);
    FForm->show();
    FForm->raise();
}

void TQKTovrAlarmForms::HideTovrAlarm()
{
    delete FForm.data();
}
