// Every row's dialog of every shipped demo under a window manager, opened
// as the operator opens it: its texts stand whole and apart, the column
// titles over their columns and the legends over their fields, in the
// fonts and sizes the desktop gives them.

#include "dialogs/DialogTextFaults.h"
#include "dialogs/DialogsMainWindowFixture.h"
#include "dialogs/ShippedDemos.h"

namespace {

class DesktopDialogTexts : public TDialogsMainWindowFixture, public ::testing::WithParamInterface<std::string>
{
  protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(TDialogsMainWindowFixture::SetUp());
        ASSERT_EQ(QGuiApplication::platformName(), "xcb") << "runs on an X display";
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return Main->frameGeometry().top() < Main->geometry().top(); }, 10000))
            << "no window manager framed the main window";
    }
    // A question a dialog asks on opening is answered, so the walk never hangs on it.
    TMessageBoxReader Questions{QMessageBox::Yes};
};

} // namespace

TEST_P(DesktopDialogTexts, EveryRowsDialogShowsItsTextsWholeApartAndOverWhatTheyName)
{
    ASSERT_NO_FATAL_FAILURE(StartInControllingMode(MenuName(GetParam())));
    ForEveryRowsDialog([](TQKfoControlling& D) { ExpectDialogTextsRight(D); });
}

INSTANTIATE_TEST_SUITE_P(Shipped, DesktopDialogTexts, ::testing::ValuesIn(ShippedDemos()), DemoTestName);
