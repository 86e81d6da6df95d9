#include "main/unAbout.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

TfoAbout::TfoAbout(QWidget* Owner) : QDialog(Owner)
{
    setObjectName(QStringLiteral("foAbout"));
    setWindowTitle(QStringLiteral("About Velmora 3"));
    auto* Layout = new QVBoxLayout(this);
    FLabel1 = new QLabel(this);
    FLabel1->setObjectName(QStringLiteral("Label1"));
    QFont F = FLabel1->font();
    F.setBold(true);
    F.setPixelSize(15);
    FLabel1->setFont(F);
    Layout->addWidget(FLabel1);
    auto* Text = new QLabel(QStringLiteral("Connects an oceanographic instrument system on a serial port:\n"
                                           "streams, calibrates, shows, logs and replays its samples,\n"
                                           "and drives its components."),
                            this);
    Layout->addWidget(Text);
    auto* Buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(Buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    Layout->addWidget(Buttons);
}
