#include "edits/QKControlMessage.h"

#include <QGuiApplication>
#include <QMessageBox>

namespace {

TQKControlMessageHandler& InstalledHandler()
{
    static TQKControlMessageHandler Handler;
    return Handler;
}

} // namespace

void ShowControlMessage(QWidget* Parent, const QString& Text)
{
    if (InstalledHandler()) {
        InstalledHandler()(Parent, Text);
        return;
    }
    QMessageBox::critical(Parent, QGuiApplication::applicationDisplayName(), Text, QMessageBox::Ok);
}

void SetControlMessageHandler(TQKControlMessageHandler Handler)
{
    InstalledHandler() = std::move(Handler);
}
