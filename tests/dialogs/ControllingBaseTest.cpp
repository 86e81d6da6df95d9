// The dialog base: place over the window it replaces, one dialog per shown
// component, no closing, the command sequence that holds Busy, and the
// display-only dialogs that never send.

#include "DialogTestSupport.h"

#include "base/QKCommandGuard.h"
#include "base/QKDisplayOnlyTypes.h"
#include "base/QKfoDisplayOnly.h"
#include "channels/QKBatteryComponent.h"
#include "channels/QKStateChannels.h"
#include "channels/QKVolumeChannels.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPointer>

namespace {

// A dialog whose one command control records what it was told.
class TProbeDialog : public TQKfoControlling
{
  public:
    explicit TProbeDialog(TQKDevComp& C) : TQKfoControlling(C) {}
    std::vector<bool> Switched;
    void RunSequence(const std::function<void()>& Inner)
    {
        TQKCommandGuard Guard(*this);
        Inner();
    }

  protected:
    void EnableCommandControls(bool Enable) override { Switched.push_back(Enable); }
};

class ControllingBase : public DialogTest
{
};

} // namespace

TEST_F(ControllingBase, ADialogCoversTheWindowItReplacesAndOpeningAnotherFreesIt)
{
    auto Flow = Make<TQK109>();
    auto Alarm = Make<TQK128>();

    Device.SetCurrentForm(nullptr);
    auto* First = Open(*Flow);
    ASSERT_NE(First, nullptr);
    EXPECT_EQ(First->size(), QSize(TQKfoControlling::DesignWidth, TQKfoControlling::DesignHeight))
        << "without a current form it keeps its own size";

    First->setGeometry(60, 70, 800, 610); // dragged by the operator
    QPointer<TQKfoControlling> Gone = First;
    auto* Second = Open(*Alarm);
    ASSERT_NE(Second, nullptr);
    EXPECT_EQ(Second->geometry(), QRect(60, 70, 800, 610));
    EXPECT_TRUE(Gone.isNull()) << "the first dialog is freed";
    EXPECT_EQ(Flow->ControllingForm, nullptr);

    Open(*Alarm);
    EXPECT_EQ(Alarm->ControllingForm, Second) << "opening it again keeps the one dialog";
    QCloseEvent Close;
    QCoreApplication::sendEvent(Second, &Close);
    EXPECT_FALSE(Close.isAccepted());
}

TEST_F(ControllingBase, DisplayOnlyDialogsShowTheirRowsAndNeverSendOrSetBusy)
{
    auto Flow = Make<TQK109>();
    TakeSent();
    auto* D = Open(*Flow);
    ASSERT_NE(D, nullptr);
    ASSERT_NE(D->findChild<QLabel*>("laRaw1"), nullptr);
    EXPECT_EQ(D->findChild<QLabel*>("laRaw1Caption")->text(), "Flow out raw");
    D->BuEnabled(false);
    D->BuEnabled(true);
    EXPECT_FALSE(Device.IsBusy);
    EXPECT_TRUE(TakeSent().empty());
    EXPECT_TRUE(D->laInfo->text().contains("FLOW OUT"));

    // Every type of the table gets its dialog with all its labels.
    for (const TQKDisplayOnlyType& T : DisplayOnlyTypes()) {
        ASSERT_TRUE(TQKControllingFormFactory::Instance().HasForm(T.Type)) << T.Type;
        TQKfoDisplayOnly Dialog(*Flow, T);
        for (const TQKDisplayValueRow& R : T.Rows) {
            const auto* L = Dialog.findChild<QLabel*>(R.ValueName);
            ASSERT_NE(L, nullptr) << T.Type << " " << R.ValueName.toStdString();
            EXPECT_EQ(L->text(), "0");
            if (!R.UnitName.isEmpty()) {
                EXPECT_EQ(Dialog.findChild<QLabel*>(R.UnitName)->text(), R.Unit);
            }
        }
    }
}

TEST_F(ControllingBase, TheBatteryWritesItsFiguresIntoItsDialog)
{
    auto Battery = Make<TQK32767>();
    Device.SummedCurrent = 120;
    auto* D = Open(*Battery);
    ASSERT_NE(D, nullptr);
    EXPECT_TRUE(D->findChild<QLabel*>("Label3")->text().startsWith("~ "));
    EXPECT_TRUE(D->findChild<QLabel*>("Label4")->text().startsWith("~ "));
}

TEST_F(ControllingBase, ACommandSequenceHoldsBusyAndTheDialogUntilItEnds)
{
    auto Flow = Make<TQK109>();
    auto* D = new TProbeDialog(*Flow);
    Flow->ControllingForm = D;
    QPointer<TProbeDialog> Alive = D;

    D->RunSequence([&] {
        EXPECT_TRUE(Device.IsBusy);
        // A component enabling the dialog in the middle changes nothing.
        D->BuEnabled(true);
        EXPECT_TRUE(Device.IsBusy);
        D->RunSequence([&] { EXPECT_TRUE(D->SequenceRunning()); });
        EXPECT_TRUE(Device.IsBusy) << "the inner sequence joins the outer one";
        // Released while it runs (another dialog opened): freed only at its end.
        Flow->ReleaseControllingForm();
        Drain();
        EXPECT_FALSE(Alive.isNull());
    });
    EXPECT_FALSE(Device.IsBusy);
    EXPECT_EQ(D->Switched, (std::vector<bool>{false})) << "a released dialog is not enabled again";
    Drain();
    EXPECT_TRUE(Alive.isNull());
}
