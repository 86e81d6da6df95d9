#include "FocusForm.h"
#include "edits/QKDoubleEdit.h"
#include "edits/QKNumberText.h"
#include "edits/QKTovrEdit.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QSignalSpy>

namespace {

// Types Keys into the edit: '~' is the number pad's decimal key giving ","
// (as under some layouts), '\x1b' Esc, '\b' Backspace.
void TypeKeys(QWidget* W, const char* Keys)
{
    for (const char* K = Keys; *K; ++K) {
        switch (*K) {
        case '~':
            QTest::sendKeyEvent(QTest::Click, W, Qt::Key_Comma, QStringLiteral(","), Qt::KeypadModifier);
            break;
        case '\x1b':
            QTest::keyClick(W, Qt::Key_Escape);
            break;
        case '\b':
            QTest::keyClick(W, Qt::Key_Backspace);
            break;
        default:
            QTest::keyClick(W, *K);
        }
    }
}

struct TDoubleCase
{
    const char* Name;
    const char* Keys; // typed over the whole text "7.00"
    const char* Shown;
    bool Red;
    double Value; // AsDouble afterwards
};

const TDoubleCase kDoubleCases[] = {
    {"comma becomes point", "1,5", "1.5", true, 1.5},
    {"second point ignored", "1.5.2", "1.52", true, 1.52},
    {"second point as comma ignored", "1.5,2", "1.52", true, 1.52},
    {"second point from the number pad ignored", "1.5~2", "1.52", true, 1.52},
    {"number pad comma becomes point", "3~25", "3.25", true, 3.25},
    {"Esc restores the last value", "12\x1b", "7.00", false, 7},
    {"not a number keeps the last value", "abc", "abc", true, 7},
    {"empty keeps the last value", "\b", "", true, 7},
    {"large number", "1234567.5", "1234567.5", true, 1234567.5},
    {"exponent", "2.5E-3", "2.5E-3", true, 0.0025},
};

TEST(TQKDoubleEdit, TypedKeysFollowTheTable)
{
    for (const TDoubleCase& C : kDoubleCases) {
        TFocusForm<TQKDoubleEdit> F;
        F.Control->SetAsDouble(7);
        F.Control->selectAll();
        TypeKeys(F.Control, C.Keys);
        EXPECT_EQ(F.Control->text(), QString::fromLatin1(C.Shown)) << C.Name;
        EXPECT_EQ(F.Control->FontColor() == QColor(Qt::red), C.Red) << C.Name;
        EXPECT_DOUBLE_EQ(F.Control->AsDouble(), C.Value) << C.Name;
        EXPECT_EQ(F.Control->TextIsNumber(), C.Value != 7 || !C.Red) << C.Name;
    }
}

TEST(TQKDoubleEdit, GroupedNumbersReadBack)
{
    TFocusForm<TQKDoubleEdit> F;
    F.Control->SetAsDouble(-1234567.5);
    const QString Shown = F.Control->text();
    EXPECT_EQ(Shown, QStringLiteral("-1") + kEditGroupSeparator + QStringLiteral("234") +
                         kEditGroupSeparator + QStringLiteral("567.50"));
    // An edit of the grouped text reads as the number it shows.
    F.Control->end(false);
    TypeKeys(F.Control, "\b3");
    EXPECT_EQ(F.Control->AsDouble(), -1234567.53);
}

TEST(TQKDoubleEdit, PastedCommaBecomesPoint)
{
    TFocusForm<TQKDoubleEdit> F;
    QGuiApplication::clipboard()->setText(QStringLiteral("3,25"));
    F.Control->selectAll();
    F.Control->paste();
    EXPECT_EQ(F.Control->text(), QStringLiteral("3.25"));
    EXPECT_TRUE(F.Control->isModified());
    EXPECT_EQ(F.Control->FontColor(), QColor(Qt::red));
    EXPECT_DOUBLE_EQ(F.Control->AsDouble(), 3.25);
}

TEST(TQKDoubleEdit, RedValueAndFormat)
{
    TQKDoubleEdit E;
    E.SetFormat(QStringLiteral("0.000"));
    E.SetAsDoubleRed(2);
    EXPECT_EQ(E.text(), QStringLiteral("2.000"));
    EXPECT_EQ(E.FontColor(), QColor(Qt::red));
    E.SetAsDouble(2);
    EXPECT_EQ(E.FontColor(), E.NormalColor());
    QSignalSpy Changes(&E, &TQKDoubleEdit::OnChange);
    E.SetFormat(QStringLiteral("0.0"));
    EXPECT_EQ(E.text(), QStringLiteral("2.0"));
    EXPECT_EQ(Changes.count(), 1);
}

TEST(TQKDoubleEdit, EnterStaysAndLeavingFiresExit)
{
    TFocusForm<TQKDoubleEdit> F;
    QSignalSpy Exits(F.Control, &TQKDoubleEdit::OnExit);
    QTest::keyClick(F.Control, Qt::Key_Return);
    F.Settle();
    EXPECT_TRUE(F.Control->hasFocus());
    F.Leave();
    EXPECT_EQ(Exits.count(), 1);
}

struct TTovrCase
{
    const char* Name;
    double Min, Max;
    const char* Keys; // typed over the whole text of the value 5
    const char* ShownWhileTyping;
    const char* ShownAfterLeaving;
    double Value;
};

const TTovrCase kTovrCases[] = {
    {"above Max", 0, 9, "12", "12", "9", 9},
    {"below Min", 0, 9, "-3", "-3", "0", 0},
    {"inside", 0, 9, "7", "7", "7", 7},
    // The first digit lies below Min; the second brings the number inside.
    {"typed digit by digit", 10, 50, "25", "25", "25", 25},
    {"not a number keeps the last value", 0, 9, "x", "x", "5", 5},
    {"comma becomes point", 0, 9, "2,5", "2.5", "3", 2.5},
};

TEST(TQKTovrEdit, ClampsWhenLeft)
{
    for (const TTovrCase& C : kTovrCases) {
        TFocusForm<TQKTovrEdit> F;
        F.Control->SetMin(C.Min);
        F.Control->SetMax(C.Max);
        F.Control->SetAsDouble(C.Min > 5 ? C.Min : 5);
        F.Control->selectAll();
        TypeKeys(F.Control, C.Keys);
        EXPECT_EQ(F.Control->text(), QString::fromLatin1(C.ShownWhileTyping)) << C.Name;
        QSignalSpy Exits(F.Control, &TQKDoubleEdit::OnExit);
        F.Leave();
        EXPECT_EQ(F.Control->text(), QString::fromLatin1(C.ShownAfterLeaving)) << C.Name;
        EXPECT_DOUBLE_EQ(F.Control->AsDouble(), C.Value) << C.Name;
        EXPECT_EQ(F.Control->FontColor(), F.Control->NormalColor()) << C.Name;
        EXPECT_EQ(Exits.count(), 1) << C.Name;
    }
}

TEST(TQKTovrEdit, ReadingClampsAndEnterMovesOn)
{
    TFocusForm<TQKTovrEdit> F;
    F.Control->selectAll();
    TypeKeys(F.Control, "12");
    EXPECT_EQ(F.Control->AsDouble(), 9);
    EXPECT_EQ(F.Control->text(), QStringLiteral("12"));
    QTest::keyClick(F.Control, Qt::Key_Return);
    F.Settle();
    EXPECT_TRUE(F.Next->hasFocus());
    EXPECT_EQ(F.Control->text(), QStringLiteral("9"));
}

TEST(TQKTovrEdit, NewBoundsClampTheShownValue)
{
    TQKTovrEdit E;
    EXPECT_EQ(E.text(), QStringLiteral("0"));
    E.SetAsDouble(9);
    E.SetMax(5);
    EXPECT_EQ(E.text(), QStringLiteral("5"));
    E.SetMin(6);
    EXPECT_EQ(E.text(), QStringLiteral("6"));
}

} // namespace
