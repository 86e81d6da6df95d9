#include "edits/QKEditKeyRules.h"

#include <gtest/gtest.h>

namespace {

struct TKeyCase
{
    const char* Name;
    int Key;
    const char* KeyText;
    const char* Text;
    const char* TextKept;
    bool Modified;
    TQKKeyAction Expected;
};

const TKeyCase kKeyCases[] = {
    {"first point", Qt::Key_Period, ".", "12", "12", true, TQKKeyAction::Pass},
    {"second point", Qt::Key_Period, ".", "1.2", "1.2", true, TQKKeyAction::Swallow},
    {"second point as comma", Qt::Key_Comma, ",", "1.2", "1.2", true, TQKKeyAction::Swallow},
    {"keypad decimal giving a comma", Qt::Key_Comma, ",", "3.", "3.", true, TQKKeyAction::Swallow},
    {"comma without a point yet", Qt::Key_Comma, ",", "3", "3", true, TQKKeyAction::Pass},
    {"point over a selected point", Qt::Key_Period, ".", "1.2", "12", true, TQKKeyAction::Pass},
    {"point into an empty edit", Qt::Key_Period, ".", "", "", false, TQKKeyAction::Pass},
    {"digit after a point", Qt::Key_5, "5", "1.2", "1.2", true, TQKKeyAction::Pass},
    {"Esc after a change", Qt::Key_Escape, "\x1b", "12", "12", true, TQKKeyAction::Restore},
    {"Esc without a change", Qt::Key_Escape, "\x1b", "12", "12", false, TQKKeyAction::Pass},
    {"Esc in an empty edit", Qt::Key_Escape, "\x1b", "", "", true, TQKKeyAction::Pass},
};

TEST(NumberEditKeyAction, FollowsTheKeyTable)
{
    for (const TKeyCase& C : kKeyCases)
        EXPECT_EQ(NumberEditKeyAction(C.Key, QString::fromLatin1(C.KeyText), QString::fromLatin1(C.Text),
                                      QString::fromLatin1(C.TextKept), C.Modified),
                  C.Expected)
            << C.Name;
}

} // namespace
