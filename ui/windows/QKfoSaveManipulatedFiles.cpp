#include "windows/QKfoSaveManipulatedFiles.h"

#include "windows/QKWindowFrame.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TQKfoSaveManipulatedFiles::TQKfoSaveManipulatedFiles(QWidget* Owner)
    : QDialog(Owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("foSaveManipulatedFiles"));
    setWindowTitle(QStringLiteral("Velmora"));
    auto* Layout = new QVBoxLayout(this);
    Layout->addWidget(new QLabel(QStringLiteral("Configuration has been changed"), this));
    Layout->addWidget(new QLabel(QStringLiteral("Save new data file ?"), this));
    auto* Buttons = new QHBoxLayout;
    auto* Save = new QPushButton(QStringLiteral("&Save"), this);
    auto* DontSave = new QPushButton(QStringLiteral("&Don't Save"), this);
    auto* Cancel = new QPushButton(QStringLiteral("&Cancel"), this);
    Save->setDefault(true);
    Buttons->addWidget(Save);
    Buttons->addWidget(DontSave);
    Buttons->addWidget(Cancel);
    Layout->addLayout(Buttons);
    connect(Save, &QPushButton::clicked, this, [this] { Answered(TQKSaveAnswer::Save); });
    connect(DontSave, &QPushButton::clicked, this, [this] { Answered(TQKSaveAnswer::DontSave); });
    connect(Cancel, &QPushButton::clicked, this, [this] { Answered(TQKSaveAnswer::Cancel); });
    resize(ClientWidth, ClientHeight);
}

void TQKfoSaveManipulatedFiles::Answered(TQKSaveAnswer Answer)
{
    FAnswer = Answer;
    if (Answer == TQKSaveAnswer::Cancel)
        reject();
    else
        accept();
}

TQKSaveAnswer TQKfoSaveManipulatedFiles::Ask(QWidget* Owner)
{
    TQKfoSaveManipulatedFiles D(Owner);
    // On the screen's middle, not over the main window's strip.
    TQKWindowFrame::Of(D).CentreOnScreen();
    // Closing the question keeps the file open.
    if (D.exec() != QDialog::Accepted)
        return TQKSaveAnswer::Cancel;
    return D.Answer();
}
