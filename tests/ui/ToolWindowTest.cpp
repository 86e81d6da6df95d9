/*
 * Exercises the tool windows as an operator would, with painting, mouse, closing, stored places
 * and modal answers. The components window asks a row source for its rows, paints the visible ones
 * and passes them the mouse in their own coordinates. The component and diagram windows refuse to
 * close and restore their geometry from an ini file. The debug window hands typed text to a
 * callback that leads to the device, and modal questions are answered by a timer queued
 * beforehand.
 */
#include "QKDevice.h"
#include "core/QKIniFile.h"
#include "device/DevCompFakes.h"
#include "edits/QKControlMessage.h"
#include "windows/QKfoComponents.h"
#include "windows/QKfoDebug.h"
#include "windows/QKfoDiagram.h"
#include "windows/QKfoSaveManipulatedFiles.h"
#include "windows/QKfoTovrAlarm.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// A row that paints itself red and records the mouse.
class TRecordingRow : public TQKDevComp
{
  public:
    explicit TRecordingRow(TQKDeviceContext& D) : TQKDevComp(D, TQKCompDefaults{}) {}
    void Paint(QPainter& P) override
    {
        ++Paints;
        P.fillRect(ClientRect(), Qt::red);
    }
    // Positions are recorded as they arrive, which shows whether the window has converted them to
    // the row's own coordinates.
    void MouseDown(const TQKMouseEvent& E) override
    {
        Events << QString("down %1,%2").arg(E.Pos.x()).arg(E.Pos.y());
    }
    void MouseUp(const TQKMouseEvent& E) override
    {
        Events << QString("up %1,%2").arg(E.Pos.x()).arg(E.Pos.y());
    }
    void MouseEnter() override { Events << "enter"; }
    void MouseLeave() override { Events << "leave"; }
    int Paints = 0;
    QStringList Events;
};

} // namespace

TEST(ToolWindowTest, ComponentRowsPaintThemselvesAndGetTheirMouse)
{
    QTemporaryDir Dir;
    TFakeDevice Device(Dir.path() + "/c.ini");
    TRecordingRow A(Device), B(Device);
    A.Visible = true;
    A.Left = 3, A.Top = 5, A.Width = 200, A.Height = 22;
    B.Visible = false;
    B.Left = 3, B.Top = 32, B.Width = 200, B.Height = 22;
    TQKfoComponents W;
    // The window gets a function instead of a fixed list, so it can ask again after the rows have
    // changed.
    W.SetRowSource([&] { return std::vector<TQKDevComp*>{&A, &B}; });
    W.SetRowPanelHeight(60);
    W.show();
    const QImage Shot = W.RowPanel()->grab().toImage();
    EXPECT_EQ(Shot.pixelColor(10, 10), QColor(Qt::red));
    // The point (10, 40) lies inside B, which covers 32 to 54 in height, but B is not visible and
    // must leave no red.
    EXPECT_NE(Shot.pixelColor(10, 40), QColor(Qt::red));
    EXPECT_GT(A.Paints, 0);
    EXPECT_EQ(B.Paints, 0);

    QWidget* Panel = W.RowPanel();
    QTest::mouseMove(Panel, QPoint(13, 15));
    QTest::mousePress(Panel, Qt::LeftButton, Qt::NoModifier, QPoint(13, 15));
    // The release is far outside A, yet goes to A because the press began there: 300 - 3 = 297 and
    // 300 - 5 = 295.
    QTest::mouseRelease(Panel, Qt::LeftButton, Qt::NoModifier, QPoint(300, 300));
    // This point is over the hidden B, so A is left and B gets no enter.
    QTest::mouseMove(Panel, QPoint(13, 45));
    EXPECT_EQ(A.Events, QStringList({"enter", "down 10,10", "up 297,295", "leave"}));
    EXPECT_TRUE(B.Events.isEmpty());
}

// Deletes a row between press and release, while it would still be the target of the mouse. The
// window must notice that the row source no longer lists it; a kept pointer would be used after
// the delete. Reaching the end is the whole check.
TEST(ToolWindowTest, FreedRowsAreForgotten)
{
    QTemporaryDir Dir;
    TFakeDevice Device(Dir.path() + "/c.ini");
    auto Row = std::make_unique<TRecordingRow>(Device);
    Row->Visible = true;
    Row->Width = 100, Row->Height = 22;
    std::vector<TQKDevComp*> Rows{Row.get()};
    TQKfoComponents W;
    W.SetRowSource([&] { return Rows; });
    W.SetRowPanelHeight(40);
    W.show();
    QTest::mousePress(W.RowPanel(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    // The source is emptied before the row is deleted, so it never hands out a dangling pointer.
    Rows.clear();
    Row.reset();
    QTest::mouseRelease(W.RowPanel(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    QTest::mouseMove(W.RowPanel(), QPoint(6, 6));
    SUCCEED();
}

TEST(ToolWindowTest, ComponentsWindowReportsItsRowWidthAndKeepsItsPlace)
{
    QTemporaryDir Dir;
    TQKIniFile Ini(Dir.path() + "/w.ini");
    TQKfoComponents W;
    int Width = 0;
    W.OnWidthChanged = [&](int V) { Width = V; };
    W.resize(300, 400);
    W.show();
    // The rows get 20 pixels less than the window's 300.
    EXPECT_EQ(Width, 280);
    W.setGeometry(10, 20, 250, 300);
    W.SaveIniSettings(Ini);
    // The stored place is the frame's, its edges included.
    EXPECT_EQ(Ini.ReadInteger("TQKfoComponents", "Width", 0), W.frameGeometry().width());
    EXPECT_EQ(Ini.ReadInteger("TQKfoComponents", "Height", 0), W.frameGeometry().height());
    TQKfoComponents Again;
    Again.ReadIniSettings(Ini);
    // The frame size was stored, but the client geometry must come back, so reading has to take
    // the edges off again.
    EXPECT_EQ(Again.geometry(), QRect(10, 20, 250, 300));
    // Closing is refused: close gives false and the window stays on screen.
    EXPECT_FALSE(W.close());
    EXPECT_TRUE(W.isVisible());
}

TEST(ToolWindowTest, ComponentsWindowShowsTheGPSPosition)
{
    TQKfoComponents W;
    EXPECT_FALSE(W.GPSVisible());
    W.SetGPSVisible(true);
    W.SetGPSPosition("54 10.123 N ", "10 05.456 E ", "2024-05-01 12:00:00 ");
    EXPECT_TRUE(W.GPSVisible());
    EXPECT_EQ(W.GPSLatitude(), "54 10.123 N ");
    // The latitude is read back from the panel's text, so emptying the panel empties the result
    // too. The trailing blanks of the texts are kept as given.
    W.LatitudePanel()->SetText(QString());
    EXPECT_EQ(W.GPSLatitude(), QString());
    EXPECT_EQ(W.UTCPanel()->Text(), "2024-05-01 12:00:00 ");
}

TEST(ToolWindowTest, DiagramWindowHostsTheViewAndRefusesToClose)
{
    QTemporaryDir Dir;
    TQKIniFile Ini(Dir.path() + "/w.ini");
    TQKfoDiagram W;
    W.show();
    EXPECT_FALSE(W.close());
    EXPECT_TRUE(W.isVisible());
    // The QPointer turns null if the label is deleted, which lets the test tell a replaced view
    // that was hidden from one that was destroyed.
    QPointer<QLabel> First = new QLabel("graph");
    W.SetView(First);
    EXPECT_EQ(W.View(), First.data());
    EXPECT_EQ(First->parentWidget(), &W);
    QLabel Table("table");
    W.SetView(&Table);
    EXPECT_FALSE(First.isNull());
    EXPECT_FALSE(First->isVisible());
    EXPECT_EQ(Table.parentWidget(), &W);
    W.SetView(nullptr);
    EXPECT_EQ(W.View(), nullptr);
    // Table lives on the stack, so it is detached from W; a Qt parent deletes the children it
    // still has.
    Table.setParent(nullptr);
    W.SetColorStrip(clRed);
    EXPECT_EQ(W.LeftStrip()->palette().color(QPalette::Window), QColor(Qt::red));
    W.setGeometry(30, 40, 500, 300);
    W.SaveIniSettings(Ini);
    TQKfoDiagram Again;
    Again.ReadIniSettings(Ini);
    EXPECT_EQ(Again.geometry(), QRect(30, 40, 500, 300));
}

// Follows a typed text from the edit field through OnSend to the device. "1,x,3" holds a part that
// is no number, so the device answers with a message, which the handler collects in place of a
// dialog.
TEST(ToolWindowTest, DebugWindowSendsThroughTheCheckedRoad)
{
    QStringList Messages;
    SetControlMessageHandler([&](QWidget*, const QString& T) { Messages << T; });
    TQKDevice Device;
    Device.DebugMode = true;
    TQKfoDebug W;
    Device.SetDebugSink(&W);
    QStringList Sent;
    W.OnSend = [&](const QString& Text) {
        Sent << Text;
        Device.SendTypedFrame(Text);
    };
    W.Edit()->setText("1,x,3");
    W.Send();
    EXPECT_EQ(Sent, QStringList({"1,x,3"}));
    EXPECT_EQ(Messages, QStringList({"Invalid Data !!!"}));
    // The handler refers to the local Messages, and the device holds a pointer to W. Both links
    // are cut before these objects go out of scope.
    SetControlMessageHandler({});
    Device.SetDebugSink(nullptr);
}

TEST(ToolWindowTest, DebugWindowKeepsAndSavesItsLines)
{
    QTemporaryDir Dir;
    TQKfoDebug W;
    W.PlaceAtRightEdge(QRect(0, 0, 1280, 800));
    // The window sits at x = 1280 - 425 = 855 and is 800 - 128 = 672 high.
    EXPECT_EQ(W.geometry(), QRect(1280 - 425, 100, 425, 800 - 128));
    EXPECT_EQ(W.windowTitle(), "QK Debugmode");
    W.AddDebugLine("10:00:00:000  >05 00 00 0E 13");
    W.AddDebugLine("10:00:00:010  <07 00 00 01 ..");
    ASSERT_TRUE(W.SaveLines(Dir.path() + "/Debug.txt"));
    QFile F(Dir.path() + "/Debug.txt");
    ASSERT_TRUE(F.open(QIODevice::ReadOnly));
    // The file ends every line with CR LF, the last one included.
    EXPECT_EQ(F.readAll(), QByteArray("10:00:00:000  >05 00 00 0E 13\r\n10:00:00:010  <07 00 00 01 ..\r\n"));
    W.ClearText();
    EXPECT_EQ(W.Lines()->count(), 0);
}

TEST(ToolWindowTest, SaveQuestionAnswers)
{
    const std::pair<const char*, TQKSaveAnswer> Cases[] = {{"&Save", TQKSaveAnswer::Save},
                                                           {"&Don't Save", TQKSaveAnswer::DontSave},
                                                           {"&Cancel", TQKSaveAnswer::Cancel}};
    for (const auto& [Button, Answer] : Cases) {
        // The init capture makes an own QString, since a structured binding cannot be captured
        // directly in C++17. The timer must be set before Ask, which blocks until a button is
        // clicked.
        QTimer::singleShot(0, [Button = QString(Button)] {
            QWidget* D = QApplication::activeModalWidget();
            ASSERT_NE(D, nullptr);
            EXPECT_EQ(D->windowTitle(), "Velmora");
            for (QPushButton* B : D->findChildren<QPushButton*>())
                if (B->text() == Button)
                    B->click();
        });
        EXPECT_EQ(TQKfoSaveManipulatedFiles::Ask(nullptr), Answer) << Button;
    }
}

// Showing twice and hiding twice must both be harmless: the second hide finds no form any more.
// After the first hide the pointer is null, so a caller may not keep the form across it.
TEST(ToolWindowTest, TovrAlarmIsCreatedWhenShownAndFreedWhenHidden)
{
    QWidget Owner;
    TQKTovrAlarmForms Forms(&Owner);
    Forms.ShowTovrAlarm();
    ASSERT_NE(Forms.Form(), nullptr);
    EXPECT_TRUE(Forms.Form()->isVisible());
    EXPECT_NE(Forms.Form()->findChild<QLabel*>()->text().indexOf("Injection Cylinder Under Pressure !"), -1);
    Forms.ShowTovrAlarm();
    Forms.HideTovrAlarm();
    EXPECT_EQ(Forms.Form(), nullptr);
    Forms.HideTovrAlarm();
}
