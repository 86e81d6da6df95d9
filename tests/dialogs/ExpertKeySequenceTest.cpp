// The hidden expert sequence: Ctrl alone with two keys in order, the second
// within the time window; through the keys the dialog window receives.

#include "base/QKExpertKeySequence.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

struct TKeyStep
{
    int Key;
    Qt::KeyboardModifiers Mods;
    bool WindowEndsBefore = false; // the time window ran out before this key
};

struct TSequenceCase
{
    const char* Name;
    std::vector<TKeyStep> Steps;
    bool Expert;
    int Messages;
};

constexpr int K1 = Qt::Key_E, K2 = Qt::Key_X;
const Qt::KeyboardModifiers Ctrl = Qt::ControlModifier;

class ExpertKeySequence : public ::testing::TestWithParam<TSequenceCase>
{
};

} // namespace

TEST_P(ExpertKeySequence, SwitchesOnOnlyForTheCompleteSequence)
{
    QWidget Window;
    auto* Edit = new QLineEdit(&Window);
    Window.show();
    QApplication::setActiveWindow(&Window);
    Edit->setFocus();
    TQKExpertKeySequence Seq(&Window, K1, K2);
    int Messages = 0, Switched = 0;
    Seq.ShowMessage = [&](const QString& T) {
        EXPECT_TRUE(T.startsWith("Expert functions enabled!"));
        ++Messages;
    };
    Seq.OnExpertMode = [&] { ++Switched; };
    for (const TKeyStep& S : GetParam().Steps) {
        if (S.WindowEndsBefore) {
            ASSERT_TRUE(Seq.Timer().isActive());
            Seq.TimerTimer();
        }
        // Keys pressed in a control of the dialog reach the sequence too.
        QTest::keyClick(Edit, Qt::Key(S.Key), S.Mods);
    }
    EXPECT_EQ(Seq.ExpertMode(), GetParam().Expert);
    EXPECT_EQ(Messages, GetParam().Messages);
    EXPECT_EQ(Switched, GetParam().Messages);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ExpertKeySequence,
    ::testing::Values(
        TSequenceCase{"InOrder", {{K1, Ctrl}, {K2, Ctrl}}, true, 1},
        TSequenceCase{"TwiceGivesTwoMessages", {{K1, Ctrl}, {K2, Ctrl}, {K1, Ctrl}, {K2, Ctrl}}, true, 2},
        TSequenceCase{"SecondKeyTooLate", {{K1, Ctrl}, {K2, Ctrl, true}}, false, 0},
        TSequenceCase{"WrongOrder", {{K2, Ctrl}, {K1, Ctrl}}, false, 0},
        TSequenceCase{
            "ShiftHeld", {{K1, Ctrl | Qt::ShiftModifier}, {K2, Ctrl | Qt::ShiftModifier}}, false, 0},
        TSequenceCase{"AltHeld", {{K1, Ctrl | Qt::AltModifier}, {K2, Ctrl}}, false, 0},
        TSequenceCase{"WithoutCtrl", {{K1, {}}, {K2, {}}}, false, 0},
        TSequenceCase{"OtherKeyBetweenKeepsTheIndex", {{K1, Ctrl}, {Qt::Key_Q, Ctrl}, {K2, Ctrl}}, true, 1}),
    [](const ::testing::TestParamInfo<TSequenceCase>& I) { return std::string(I.param.Name); });
