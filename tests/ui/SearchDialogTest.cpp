// The search dialog over the search loop: texts, progress, the port list,
// cancel and the modal result.

#include "core/QKClock.h"
#include "link/QKSerial.h"
#include "windows/QKSearchDialogRunner.h"
#include "windows/QKfoSearchDevice.h"

#include <QComboBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <functional>
#include <gtest/gtest.h>
#include <pty.h>
#include <unistd.h>

namespace {

// Time moves when the search sleeps; each sleep may act.
class TSearchClock : public TQKClock
{
  public:
    TSearchClock() { TQKClock::SetInstance(this); }
    ~TSearchClock() override { TQKClock::SetInstance(nullptr); }
    qint64 TickMs() const override { return FNow; }
    void SleepMs(int Ms) override
    {
        FNow += Ms;
        if (OnSleep)
            OnSleep();
    }
    std::function<void()> OnSleep;

  private:
    qint64 FNow = 50000;
};

class SearchDialogTest : public ::testing::Test
{
  protected:
    ~SearchDialogTest() override { SetSerialPortLister({}); }
    TSearchClock Clock;
    TSerialC Serial;
};

} // namespace

TEST_F(SearchDialogTest, ShowsNoComportUntilCancelled)
{
    SetSerialPortLister([] { return QStringList(); });
    Serial.Baudrate = 38400;
    TQKSearchDevice Search;
    Search.Init(0, QString(), &Serial, {}, [] { return quint8(0); });
    TQKfoSearchDevice Dialog(Search);
    int Sleeps = 0;
    Clock.OnSleep = [&] {
        if (++Sleeps == 250)
            Dialog.buClose->click();
    };
    EXPECT_EQ(Dialog.exec(), QDialog::Rejected);
    EXPECT_EQ(Dialog.windowTitle(), "Searching for external Device ...");
    EXPECT_EQ(Dialog.Label1->text(), "No Comport...");
    EXPECT_TRUE(Dialog.cbPort->isHidden());
    EXPECT_GE(Dialog.ProgressBar1->value(), 2) << "a step per pass without a port";
    EXPECT_FALSE(Dialog.buClose->isEnabled());
    EXPECT_TRUE(Search.Cancelled);
}

TEST_F(SearchDialogTest, AnAnswerEndsTheDialogWithOkAndShowsThePort)
{
    int Master = -1, Slave = -1;
    char Name[256] = {};
    if (openpty(&Master, &Slave, Name, nullptr, nullptr) != 0)
        GTEST_SKIP() << "no pseudo-terminals";
    const QString Port = QString::fromLocal8Bit(Name);
    SetSerialPortLister([Port] { return QStringList{Port}; });
    Serial.Baudrate = 38400;
    TQKSearchDevice Search;
    int Probes = 0;
    Search.Init(0, Port, &Serial, {}, [&Probes] { return quint8(++Probes == 2 ? 1 : 0); });
    TQKfoSearchDevice Dialog(Search);
    EXPECT_EQ(Dialog.exec(), QDialog::Accepted);
    EXPECT_EQ(Probes, 2);
    EXPECT_EQ(Dialog.Label1->text(), "Underwater Unit found.");
    EXPECT_EQ(Dialog.cbPort->currentText(), Port);
    EXPECT_FALSE(Dialog.cbPort->isHidden());
    EXPECT_EQ(Dialog.ProgressBar1->value(), 2);
    Serial.Close();
    ::close(Slave);
    ::close(Master);
}

TEST_F(SearchDialogTest, TheRunnerServesTheDeviceLayer)
{
    SetSerialPortLister([] { return QStringList(); });
    TQKSearchDevice Search;
    Search.Init(0, QString(), &Serial, {}, [] { return quint8(0); });
    Search.Cancel(); // nothing to wait for: the loop ends at once
    {
        TQKSearchDialogRunner Runner(nullptr);
        EXPECT_EQ(SearchDialogHost(), &Runner);
        EXPECT_FALSE(Runner.ExecSearch(Search));
    }
    EXPECT_EQ(SearchDialogHost(), nullptr) << "a runner that goes takes itself out";
}
