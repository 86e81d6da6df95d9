#pragma once
// The device object's hidden window: receives the messages 4712-4716 and hands
// each to its handler. A handler's exception goes to OnException and the
// message counts as handled, so nothing escapes into the event loop.

#include <QObject>
#include <functional>

class TQKDeviceWindow : public QObject
{
  public:
    // Handler(Message) returns false for a message it does not know.
    // OnException(Message, Kind, Text): Kind names the exception's type.
    using TExceptionHandler = std::function<void(int Message, const QString& Kind, const QString& Text)>;
    TQKDeviceWindow(std::function<bool(int)> Handler, TExceptionHandler OnException);

    // Posts a message (PostMessage): handled later in the GUI thread.
    void Post(int Message);
    // Sends a message (SendMessage): handled now; call in the GUI thread.
    void SendNow(int Message);

  protected:
    bool event(QEvent* E) override;

  private:
    std::function<bool(int)> FHandler;
    TExceptionHandler FOnException;
};
