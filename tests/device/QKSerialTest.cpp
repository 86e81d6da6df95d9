// The serial link over a real pseudo-terminal: the test plays the instrument.

#include "link/QKSerial.h"
#include "PseudoTerminal.h"

#include <gtest/gtest.h>

#include <QSerialPort>
#include <QThread>
#include <stdexcept>

namespace {

constexpr int InstrumentBaud = 38400;
constexpr int WaitMs = 2000; // upper bound only; the waits end as soon as the bytes are there

// --- port list and port name ---

class TPortListTest : public ::testing::Test
{
  protected:
    void SetList(const QStringList& Names)
    {
        SetSerialPortLister([Names] { return Names; });
    }
    void TearDown() override { SetSerialPortLister({}); }
};

TEST_F(TPortListTest, ListAndCommaText)
{
    SetList({QStringLiteral("COM1"), QStringLiteral("COM3")});
    TSerialC Serial;
    EXPECT_EQ(Serial.PortList, QStringList({QStringLiteral("COM1"), QStringLiteral("COM3")}));
    EXPECT_EQ(GetSerialPortNames(), QStringLiteral("COM1,COM3"));
    EXPECT_EQ(Serial.GetPortList(), QStringLiteral("COM1,COM3"));
    SetList({});
    EXPECT_EQ(GetSerialPortNames(), QString());
    Serial.RefreshPortList();
    EXPECT_TRUE(Serial.PortList.isEmpty());
}

TEST_F(TPortListTest, SetPortUsesTheListAndDevicePaths)
{
    SetList({QStringLiteral("COM10")});
    TSerialC Serial;
    struct TCase
    {
        QString Name;
        QString Kept;
    };
    const TCase Cases[] = {
        {QStringLiteral("COM1"), QStringLiteral("COM1")}, // substring of COM10
        {QStringLiteral("COM7"), QString()},
        {QString(), QString()},
        {QStringLiteral("/dev/null"), QStringLiteral("/dev/null")}, // an existing device path
        {QStringLiteral("/dev/no-such-port"), QString()},
    };
    for (const TCase& C : Cases) {
        Serial.SetPort(QStringLiteral("COM10"));
        Serial.SetPort(C.Name);
        EXPECT_EQ(Serial.PortName(), C.Kept) << C.Name.toStdString();
    }
}

// The one scan at start-up answers as the system's own list does, gives way to
// an installed lister, and ends with the start-up.
TEST_F(TPortListTest, StartupListAnswersAsTheSystemsList)
{
    EndStartupPortList(); // harmless without a start-up
    const QString Plain = GetSerialPortNames();
    for (int Round = 0; Round < 2; ++Round) {
        BeginStartupPortList();
        EXPECT_EQ(GetSerialPortNames(), Plain);
        TSerialC Serial;
        EXPECT_EQ(Serial.PortList, FromCommaText(Plain));
        EXPECT_EQ(Serial.GetPortList(), Plain);
        SetList({QStringLiteral("COM4")});
        EXPECT_EQ(GetSerialPortNames(), QStringLiteral("COM4"));
        Serial.SetPort(QStringLiteral("COM4"));
        EXPECT_EQ(Serial.PortName(), QStringLiteral("COM4"));
        SetSerialPortLister({});
        EXPECT_EQ(GetSerialPortNames(), Plain);
        EndStartupPortList();
        EXPECT_EQ(GetSerialPortNames(), Plain);
    }
}

TEST(CommaText, QuotesWhereNeeded)
{
    const QStringList Items = {QStringLiteral("COM1"), QStringLiteral("my port"), QStringLiteral("a,b"),
                               QStringLiteral("say \"hi\""), QString()};
    const QString Text = ToCommaText(Items);
    EXPECT_EQ(Text, QStringLiteral("COM1,\"my port\",\"a,b\",\"say \"\"hi\"\"\",\"\""));
    EXPECT_EQ(FromCommaText(Text), Items);
    EXPECT_TRUE(FromCommaText(QString()).isEmpty());
}

TEST(SerialLink, BaudList)
{
    TSerialC Serial;
    ASSERT_EQ(Serial.BaudList.size(), 20);
    EXPECT_EQ(Serial.BaudList.front(), QStringLiteral("50"));
    EXPECT_EQ(Serial.BaudList[11], QStringLiteral("38400"));
    EXPECT_EQ(Serial.BaudList.back(), QStringLiteral("921600"));
}

// --- closed port ---

TEST(SerialLink, ClosedPortIsQuiet)
{
    TSerialC Serial;
    Serial.Baudrate = InstrumentBaud;
    Serial.Open(); // no port name
    EXPECT_FALSE(Serial.PortOpen());
    EXPECT_NO_THROW(Serial.Send(QByteArrayLiteral("\x05\x00\x00\x0e\x13")));
    EXPECT_NO_THROW(Serial.Close());
    try {
        Serial.ReadAll();
        FAIL() << "ReadAll on a closed port must throw";
    } catch (const std::runtime_error& E) {
        EXPECT_STREQ(E.what(), "Could not read from closed port ");
    }
}

TEST(SerialLink, MissingPortStaysClosed)
{
    TSerialC Serial;
    Serial.Baudrate = InstrumentBaud;
    Serial.SetPort(QStringLiteral("/dev/null")); // exists, but is no serial port
    Serial.Open();
    EXPECT_FALSE(Serial.PortOpen());
    EXPECT_THROW(Serial.ReadAll(), std::runtime_error);
}

// --- a live link ---

class TLinkTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(Pty.open()) << "no pseudo-terminals on this machine";
        Serial.Baudrate = InstrumentBaud;
        Serial.SetPort(Pty.slavePath());
        ASSERT_EQ(Serial.PortName(), Pty.slavePath());
        Serial.OnData = [this] {
            ++DataCalls;
            EXPECT_EQ(QThread::currentThread(), QCoreApplication::instance()->thread());
            Received += Serial.ReadAll();
        };
        Serial.OnError = [this](TSerialC* Sender, const QString& Message) {
            EXPECT_EQ(Sender, &Serial);
            Errors << Message;
        };
    }

    bool ReceiveAtLeast(int Count)
    {
        return PumpEventsUntil([&] { return Received.size() >= Count; }, WaitMs);
    }

    TPseudoTerminal Pty;
    TSerialC Serial;
    QByteArray Received;
    int DataCalls = 0;
    QStringList Errors;
};

TEST_F(TLinkTest, BytesBothWays)
{
    Serial.Open();
    ASSERT_TRUE(Serial.PortOpen());

    const QByteArray Request = QByteArray::fromHex("0500000e13");
    Serial.Send(Request);
    EXPECT_EQ(Pty.readBytes(Request.size(), WaitMs), Request);

    // Every byte value, zero and 0xFF included, passes unchanged (raw line).
    QByteArray Reply;
    for (int B = 0; B < 256; ++B)
        Reply.append(static_cast<char>(B));
    ASSERT_TRUE(Pty.write(Reply));
    ASSERT_TRUE(ReceiveAtLeast(Reply.size()));
    EXPECT_EQ(Received, Reply);
    EXPECT_GE(DataCalls, 1);

    Received.clear();
    ASSERT_TRUE(Pty.write(QByteArrayLiteral("\r\n\x11\x13"))); // no line editing, no XON/XOFF
    ASSERT_TRUE(ReceiveAtLeast(4));
    EXPECT_EQ(Received, QByteArrayLiteral("\r\n\x11\x13"));
    EXPECT_TRUE(Errors.isEmpty());
}

TEST_F(TLinkTest, LargeTransfersArriveWhole)
{
    // More than the line buffers hold at once, in both directions.
    Serial.Open();
    ASSERT_TRUE(Serial.PortOpen());
    QByteArray Block;
    for (int I = 0; I < 100000; ++I)
        Block.append(static_cast<char>(I * 7));
    ASSERT_TRUE(Pty.write(Block));
    ASSERT_TRUE(ReceiveAtLeast(Block.size()));
    EXPECT_EQ(Received, Block);
    Serial.Send(Block);
    EXPECT_EQ(Pty.readBytes(Block.size(), WaitMs), Block);
}

TEST_F(TLinkTest, OpenTwiceKeepsThePort)
{
    Serial.Open();
    ASSERT_TRUE(Serial.PortOpen());
    Serial.SetPort(QStringLiteral("/dev/null"));
    Serial.Open(); // already open: nothing happens
    EXPECT_TRUE(Serial.PortOpen());
    Serial.Send(QByteArrayLiteral("x"));
    EXPECT_EQ(Pty.readBytes(1, WaitMs), QByteArrayLiteral("x"));
}

TEST_F(TLinkTest, CloseLetsPendingOutputGo)
{
    Serial.Open();
    ASSERT_TRUE(Serial.PortOpen());
    const QByteArray Big(2000, 'A');
    Serial.Send(Big);
    Serial.Close();
    EXPECT_FALSE(Serial.PortOpen());
    EXPECT_EQ(Pty.readBytes(Big.size(), WaitMs), Big);
    Serial.Send(QByteArrayLiteral("late")); // dropped
    EXPECT_TRUE(Pty.readAvailable(50).isEmpty());
}

TEST_F(TLinkTest, ReopenAfterClose)
{
    Serial.Open();
    ASSERT_TRUE(Serial.PortOpen());
    Serial.Close();
    // Freed at once, not when some event loop is next returned to.
    EXPECT_TRUE(Serial.findChildren<QSerialPort*>().isEmpty());
    Serial.Open();
    ASSERT_TRUE(Serial.PortOpen());
    ASSERT_TRUE(Pty.write(QByteArrayLiteral("ok")));
    ASSERT_TRUE(ReceiveAtLeast(2));
    EXPECT_EQ(Received, QByteArrayLiteral("ok"));
}

TEST_F(TLinkTest, UnsupportedBaudRateIsAFailedOpen)
{
    for (const int Rate : {0, -9600}) {
        Serial.Baudrate = Rate;
        Serial.Open();
        EXPECT_FALSE(Serial.PortOpen()) << Rate;
        EXPECT_THROW(Serial.ReadAll(), std::runtime_error);
    }
    Serial.Baudrate = InstrumentBaud;
    Serial.Open();
    EXPECT_TRUE(Serial.PortOpen());
}

TEST_F(TLinkTest, BytesLeftByTheOwnerAreHandedOverAgain)
{
    // An owner that is not ready at the first hand-over gets the bytes later
    // without any new bytes arriving.
    Serial.OnData = [this] {
        if (++DataCalls > 1)
            Received += Serial.ReadAll();
    };
    Serial.Open();
    ASSERT_TRUE(Serial.PortOpen());
    ASSERT_TRUE(Pty.write(QByteArrayLiteral("abc")));
    ASSERT_TRUE(ReceiveAtLeast(3));
    EXPECT_EQ(Received, QByteArrayLiteral("abc"));
    EXPECT_GE(DataCalls, 2);
}

TEST_F(TLinkTest, BytesArrivingWhileTheOwnerWaitsAreHandedOver)
{
    // The owner waits for a reply inside OnData, processing events as the
    // transaction layer does; the port does not signal again meanwhile.
    Serial.OnData = [this] {
        Received += Serial.ReadAll();
        if (++DataCalls == 1) {
            Pty.write(QByteArrayLiteral("second"));
            PumpEventsUntil([] { return false; }, 50);
        }
    };
    Serial.Open();
    ASSERT_TRUE(Serial.PortOpen());
    ASSERT_TRUE(Pty.write(QByteArrayLiteral("first")));
    ASSERT_TRUE(ReceiveAtLeast(11));
    EXPECT_EQ(Received, QByteArrayLiteral("firstsecond"));
}

TEST_F(TLinkTest, OwnerMayCloseInsideOnData)
{
    // Closed inside the port's own readyRead, then waiting as a transaction
    // does: the port lives until the hand-over has returned, then goes.
    Serial.OnData = [this] {
        Received += Serial.ReadAll();
        Serial.Close();
        PumpEventsUntil([] { return false; }, 30);
    };
    Serial.Open();
    ASSERT_TRUE(Pty.write(QByteArrayLiteral("bye")));
    ASSERT_TRUE(ReceiveAtLeast(1));
    EXPECT_FALSE(Serial.PortOpen());
    EXPECT_TRUE(PumpEventsUntil([this] { return Serial.findChildren<QSerialPort*>().isEmpty(); }, WaitMs));
    EXPECT_TRUE(Errors.isEmpty());
}

TEST_F(TLinkTest, HangUpClosesThePortAndReports)
{
    Serial.Open();
    ASSERT_TRUE(Serial.PortOpen());
    Pty.closeMaster();
    ASSERT_TRUE(PumpEventsUntil([&] { return !Errors.isEmpty(); }, WaitMs));
    EXPECT_EQ(Errors.size(), 1);
    EXPECT_FALSE(Errors.front().isEmpty());
    EXPECT_FALSE(Serial.PortOpen());
    EXPECT_THROW(Serial.ReadAll(), std::runtime_error);
    EXPECT_NO_THROW(Serial.Send(QByteArrayLiteral("x")));
    // Reported once only.
    PumpEventsUntil([] { return false; }, 250);
    EXPECT_EQ(Errors.size(), 1);
}

TEST_F(TLinkTest, HangUpWithoutOnErrorJustCloses)
{
    Serial.OnError = nullptr;
    Serial.Open();
    ASSERT_TRUE(Serial.PortOpen());
    Pty.closeMaster();
    EXPECT_TRUE(PumpEventsUntil([&] { return !Serial.PortOpen(); }, WaitMs));
}

} // namespace
