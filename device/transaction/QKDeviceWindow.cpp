#include "transaction/QKDeviceWindow.h"

#include "link/QKDeviceMessages.h"

#include <QCoreApplication>
#include <exception>
#include <typeinfo>

namespace {

// Reserves the numbers so that registerEventType never hands them out.
const bool TypesRegistered = [] {
    for (int M = WM_PROCESS_DATA; M <= WM_CHART_RESCALE; ++M)
        QEvent::registerEventType(M);
    return true;
}();

bool IsDeviceMessage(int Type)
{
    return Type >= WM_PROCESS_DATA && Type <= WM_CHART_RESCALE;
}

} // namespace

TQKDeviceWindow::TQKDeviceWindow(std::function<bool(int)> Handler, TExceptionHandler OnException)
    : FHandler(std::move(Handler)), FOnException(std::move(OnException))
{
    (void)TypesRegistered;
}

void TQKDeviceWindow::Post(int Message)
{
    QCoreApplication::postEvent(this, new QEvent(DeviceEventType(Message)));
}

void TQKDeviceWindow::SendNow(int Message)
{
    QEvent E(DeviceEventType(Message));
    QCoreApplication::sendEvent(this, &E);
}

bool TQKDeviceWindow::event(QEvent* E)
{
    const int Type = static_cast<int>(E->type());
    if (!IsDeviceMessage(Type))
        return QObject::event(E);
    try {
        if (FHandler)
            FHandler(Type);
    } catch (const std::exception& Ex) {
        if (FOnException)
            FOnException(Type, QString::fromLatin1(typeid(Ex).name()), QString::fromLocal8Bit(Ex.what()));
    } catch (...) {
        if (FOnException)
            FOnException(Type, QString(), QStringLiteral("unknown exception"));
    }
    return true;
}
