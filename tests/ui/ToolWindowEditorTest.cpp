/*
 * Checks the text editor as a converter between bytes and an edit field. Untouched text must come
 * back byte for byte, while edited text is rebuilt as Latin-1 with CR LF line ends. The modal call
 * changes the caller's text only when the answer is save.
 */
#include "windows/QKfoEditor.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

TEST(ToolWindowEditorTest, UnchangedTextKeepsItsBytes)
{
    // The explicit lengths keep the zero byte inside the data: 4 + 1 + 4 = 9. The literal is split
    // after \xB0 because the C would otherwise be read as another hex digit.
    const QByteArray Texts[] = {
        QByteArray("Comment:\r\n"),
        QByteArray("\xB0"
                   "C \xE4\xF6\xFC \x80\x9F\xFF",
                   10),
        QByteArray("lone\rcarriage\nand line feed"),
        QByteArray("zero\0byte", 9),
    };
    for (const QByteArray& T : Texts) {
        TQKfoEditor E;
        E.SetText(T);
        EXPECT_EQ(E.Text(), T);
    }
}

TEST(ToolWindowEditorTest, EditedTextIsLatin1WithCrLf)
{
    TQKfoEditor E;
    E.SetText("Comment:\r\n");
    E.Memo()->moveCursor(QTextCursor::End);
    // The degree sign is one Latin-1 byte, B0; the euro sign has none and becomes a question mark.
    E.Memo()->insertPlainText(QString::fromUtf8("T = 4 \u00B0C\nnext \u20AC"));
    EXPECT_EQ(E.Text(), QByteArray("Comment:\r\nT = 4 \xB0"
                                   "C\r\nnext ?"));
}

TEST(ToolWindowEditorTest, SaveGivesTheTextCancelAndEscapeKeepIt)
{
    struct TCase
    {
        const char* Name;
        std::function<void(TQKfoEditor&)> Answer;
        bool Ok;
    };
    const TCase Cases[] = {
        {"save", [](TQKfoEditor& E) { E.findChild<QPushButton*>("Button1")->click(); }, true},
        {"cancel", [](TQKfoEditor& E) { E.findChild<QPushButton*>("Button2")->click(); }, false},
        {"escape", [](TQKfoEditor& E) { QTest::keyClick(&E, Qt::Key_Escape); }, false},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        QByteArray Text("old");
        // Queued before EditText blocks in its modal loop, which then runs this answer.
        QTimer::singleShot(0, [&] {
            auto* E = qobject_cast<TQKfoEditor*>(QApplication::activeModalWidget());
            ASSERT_NE(E, nullptr);
            E->Memo()->setPlainText("new");
            C.Answer(*E);
        });
        EXPECT_EQ(TQKfoEditor::EditText(nullptr, Text), C.Ok);
        EXPECT_EQ(Text, C.Ok ? QByteArray("new") : QByteArray("old"));
    }
}
