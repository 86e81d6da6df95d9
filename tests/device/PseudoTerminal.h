#pragma once
// A pseudo-terminal pair for tests that play the instrument: the program
// opens slavePath() as its serial port, the test reads and writes the master
// side. Typical use:
//
//   TPseudoTerminal Pty;
//   ASSERT_TRUE(Pty.open());
//   Serial.SetPort(Pty.slavePath());  Serial.Open();
//   Pty.write(QByteArray::fromHex("0500000e13"));      // the instrument talks
//   QByteArray Sent = Pty.readAvailable(500);           // what the program sent
//   Pty.closeMaster();                                   // the instrument is gone
//
// Waiting calls pump the Qt event loop, so a port in the GUI thread keeps
// sending and receiving while the test waits. Nothing here sleeps longer than
// the time-out it is given.

#include <QByteArray>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QString>
#include <QThread>

class TPseudoTerminal
{
  public:
    TPseudoTerminal() = default;
    ~TPseudoTerminal();
    TPseudoTerminal(const TPseudoTerminal&) = delete;
    TPseudoTerminal& operator=(const TPseudoTerminal&) = delete;

    // Opens the master, unlocks the slave and sets it to raw mode (no echo,
    // no line editing). False when the system has no pseudo-terminals.
    bool open();
    // The device path of the slave, e.g. "/dev/pts/7"; empty before open().
    QString slavePath() const { return SlavePath; }
    // Writes every byte to the program's side, waiting (events running) while
    // the line is full; false on an error or after 5 s without room.
    bool write(const QByteArray& Data);
    // Waits up to TimeoutMs for bytes from the program, then returns all that
    // are there (empty when nothing came).
    QByteArray readAvailable(int TimeoutMs);
    // Collects bytes until at least Count have come or TimeoutMs has passed
    // (returns all that came, which may be more or fewer than Count).
    QByteArray readBytes(int Count, int TimeoutMs);
    // Closes the instrument's end: the program's port sees a hang-up.
    void closeMaster();
    bool isMasterOpen() const { return Master >= 0; }

  private:
    QByteArray drain();

    int Master = -1;
    int Slave = -1; // held open so the line stays raw while the program reopens
    QString SlavePath;
};

// Pumps the event loop until Condition holds or TimeoutMs has passed; returns
// the last value of Condition.
template <typename TCondition> bool PumpEventsUntil(TCondition Condition, int TimeoutMs)
{
    const QDeadlineTimer Deadline(TimeoutMs);
    while (!Condition()) {
        if (Deadline.hasExpired())
            return Condition();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(1);
    }
    return true;
}
