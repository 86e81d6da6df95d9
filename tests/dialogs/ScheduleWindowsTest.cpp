// The programming dialogs and the named-schedule window as widgets, against
// the scripted instrument.

#include "ScriptedInstrument.h"
#include "edits/QKClockEdit.h"
#include "edits/QKDoubleEdit.h"
#include "edits/QKHourMinuteEdit.h"
#include "link/QKDeviceMessages.h"
#include "programs/QKProgramComponents.h"
#include "schedules/QKfoIntervalControlling.h"
#include "schedules/QKfoPressureControlling.h"
#include "schedules/QKfoRealTimeControlling.h"
#include "schedules/QKfoSchedules.h"

#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QByteArray ReadFile(const QString& Name)
{
    QFile F(Name);
    return F.open(QIODevice::ReadOnly) ? F.readAll() : QByteArray();
}

class SchedulesWindowTest : public ::testing::Test
{
  protected:
    // Runs Execute with Script standing in for the operator.
    bool Run(bool Save, std::vector<double> Values, std::function<void(TfoSchedules&)> Script)
    {
        TfoSchedules W(nullptr);
        W.FileName = Name;
        W.SetValueCount(int(Values.size()));
        W.SetSaveMode(Save);
        if (Save)
            W.Values = Values;
        W.ShowError = [this](const QString& T) { Errors << T; };
        W.Confirm = [](const QString&) { return true; };
        Shown = false;
        W.RunModal = [&](TfoSchedules& Window) {
            Shown = true;
            Script(Window);
            return Window.result() == QDialog::Accepted;
        };
        const bool Ok = W.Execute(10, 10);
        Loaded = W.Values;
        Names.clear();
        for (int I = 0; I < W.ListBox1->count(); ++I)
            Names << W.ListBox1->item(I)->text();
        return Ok;
    }
    static void Ok(TfoSchedules& W) { W.ListBox1DblClick(); }

    QTemporaryDir Dir;
    QString Name = Dir.path() + "/QKD_123/Online/QKD_123_Schedules.qka";
    QStringList Errors, Names;
    std::vector<double> Loaded;
    bool Shown = false;
};

TEST_F(SchedulesWindowTest, SaveLoadReorderAndDelete)
{
    EXPECT_FALSE(Run(false, {0, 0}, Ok)) << "no file: nothing to load";
    EXPECT_FALSE(Shown);
    EXPECT_TRUE(Run(true, {1500, 20}, Ok));
    EXPECT_TRUE(Run(true, {1500, 20}, Ok));
    EXPECT_TRUE(Run(true, {80, 10}, [](TfoSchedules& W) {
        W.edName->setText("shallow");
        W.ListBox1DblClick();
    }));
    EXPECT_EQ(Names, (QStringList{"1500-20", "1500-20", "shallow"}));

    EXPECT_TRUE(Run(false, {0, 0}, [](TfoSchedules& W) {
        W.ListBox1->setCurrentRow(2);
        W.ListBox1DblClick();
    }));
    EXPECT_EQ(Loaded, (std::vector<double>{80, 10}));

    const QByteArray Before = ReadFile(Name);
    EXPECT_FALSE(Run(false, {0, 0}, [](TfoSchedules& W) {
        W.ListBox1->setCurrentRow(2);
        W.SpeedButton1Click();
        W.reject();
    }));
    EXPECT_EQ(ReadFile(Name), Before) << "Cancel leaves the file";
    EXPECT_TRUE(Run(false, {0, 0}, [](TfoSchedules& W) {
        W.ListBox1->setCurrentRow(2);
        W.SpeedButton1Click();
        W.SpeedButton3Click();
        W.ListBox1DblClick();
    }));
    EXPECT_EQ(Names, (QStringList{"1500-20", "1500-20"}));

    // Another family's record length: nothing shown, nothing saved, and said so.
    EXPECT_FALSE(Run(true, {1500, 60, 20}, Ok));
    EXPECT_FALSE(Shown);
    EXPECT_EQ(ReadFile(Name).count("\r\n"), 8);
    ASSERT_EQ(Errors.size(), 1);
    EXPECT_TRUE(Errors[0].contains("another number of values")) << Errors[0].toStdString();
    Errors.clear();

    EXPECT_TRUE(Run(false, {0, 0}, [](TfoSchedules& W) {
        W.SpeedButton3Click();
        W.ListBox1DblClick();
    }));
    EXPECT_EQ(Names, QStringList{"1500-20"});
    EXPECT_FALSE(Run(false, {0, 0}, [](TfoSchedules& W) { W.SpeedButton3Click(); }));
    EXPECT_FALSE(QFile::exists(Name)) << "the last schedule deleted removes the file";
    EXPECT_FALSE(Run(false, {0, 0}, Ok));
    EXPECT_FALSE(Shown);
}

TEST_F(SchedulesWindowTest, RefusesNonNumbersAndReportsAFailedSave)
{
    QDir().mkpath(Dir.path() + "/QKD_123/Online");
    QFile F(Name);
    ASSERT_TRUE(F.open(QIODevice::WriteOnly));
    const QByteArray Text = "\r\ngood\r\n100\r\n50\r\n\r\nbad\r\n100\r\nfifty\r\n\r\ncut\r\n";
    F.write(Text);
    F.close();
    EXPECT_FALSE(Run(false, {7, 7}, [](TfoSchedules& W) {
        W.ListBox1->setCurrentRow(1);
        W.ListBox1DblClick();
        if (W.result() != QDialog::Accepted)
            W.reject();
    }));
    ASSERT_EQ(Errors.size(), 1);
    EXPECT_TRUE(Errors[0].contains("not a number"));
    EXPECT_EQ(Names, (QStringList{"good", "bad"})) << "the cut record is not listed";

    // A load rewrites the file (its name edit counts as a change) with every
    // line, the cut record's too; a save puts the new record before them.
    EXPECT_TRUE(Run(false, {7, 7}, Ok));
    EXPECT_EQ(Loaded, (std::vector<double>{100, 50}));
    EXPECT_EQ(ReadFile(Name), Text);
    EXPECT_TRUE(Run(true, {1, 2}, Ok));
    EXPECT_EQ(Names, (QStringList{"good", "bad", "1-2"}));
    EXPECT_EQ(ReadFile(Name), Text.left(Text.size() - 7) + "\r\n1-2\r\n1\r\n2\r\n\r\ncut\r\n");
    Errors.clear();

    Errors.clear();
    Name = Dir.path() + "/plain";
    QFile P(Name);
    ASSERT_TRUE(P.open(QIODevice::WriteOnly));
    P.close();
    Name += "/sub/QKD_123_Schedules.qka";
    EXPECT_FALSE(Run(true, {1, 2}, [](TfoSchedules& W) {
        W.ListBox1DblClick();
        if (W.result() != QDialog::Accepted)
            W.reject();
    }));
    ASSERT_EQ(Errors.size(), 1);
    EXPECT_TRUE(Errors[0].startsWith("The schedules could not be written"));
}

class ScheduleDialogTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        if (!S.Open())
            GTEST_SKIP() << "no pseudo-terminals on this system";
        S.Device.TripPositionCount = 2;
        S.Device.LogFolder = S.Data.path() + "/QKD_123/Online/";
    }
    template <class T> void Open(T& D)
    {
        D.ShowError = [this](const QString& M) { Errors << M; };
        D.ShowInformation = [this](const QString& M) { Infos << M; };
        QCoreApplication::sendPostedEvents(&D, WM_DEFERRED_START);
    }

    TScriptedSession S;
    QStringList Errors, Infos;
};

TEST_F(ScheduleDialogTest, PressureScheduleWithStepIsSavedAndLoadedByName)
{
    auto& P = S.Instrument.Parameters;
    P[{163, 0}] = SingleToBE(300);
    P[{163, 1}] = SingleToBE(200);
    P[{163, 2}] = SingleToBE(100);
    P[{163, 3}] = SingleToBE(60);
    S.Instrument.State = 1;
    TQK163 C(S.Device.Context());
    TQKfoPressureControlling D(C);
    Open(D);
    EXPECT_EQ(D.edCal0->text(), "300.00");
    EXPECT_EQ(D.Edits[1]->text(), "100.00");
    EXPECT_EQ(D.edPressureStep->text(), "60.00");
    EXPECT_EQ(D.laActiveInactive->text(), "ACTIVE");
    EXPECT_EQ(D.buProgOnOff->text(), "Deactivate");
    EXPECT_TRUE(D.buSendIt->isEnabled());
    EXPECT_FALSE(S.Device.Busy);

    D.OnScheduleWindow = [](TfoSchedules& W) {
        W.RunModal = [](TfoSchedules& Window) {
            Window.ListBox1DblClick();
            return Window.result() == QDialog::Accepted;
        };
    };
    D.buSaveScheduleClick();
    // The step schedules keep records of another length: a file of their own.
    const QString File = S.Device.LogFolder + "QKD_123_StepSchedules.qka";
    EXPECT_EQ(ReadFile(File), "\r\n300-100\r\n300\r\n60\r\n200\r\n100\r\n");

    D.edPressureStep->setText("5");
    D.Edits[0]->setText("250");
    D.buLoadScheduleClick();
    EXPECT_EQ(D.Edits[0]->text(), "200.00");
    EXPECT_EQ(D.edPressureStep->text(), "60.00");
    EXPECT_EQ(D.edPressureStep->FontColor(), QColor(Qt::red));
    EXPECT_FALSE(QFile::exists(S.Device.LogFolder + "QKD_123_Schedules.qka"));

    D.buSendItClick();
    EXPECT_EQ(Infos, QStringList{"Programming succeeded"});
    EXPECT_EQ(S.Instrument.FramesTo(163, {cmdSetParameter}).size(), 4u);
}

TEST_F(ScheduleDialogTest, IntervalsAreCappedAsTyped)
{
    auto& P = S.Instrument.Parameters;
    P[{150, 0}] = QByteArray::fromHex("000130");
    P[{150, 1}] = QByteArray::fromHex("000200");
    TQK150 C(S.Device.Context());
    TQKfoIntervalControlling D(C);
    Open(D);
    EXPECT_TRUE(S.Instrument.FramesTo(150, {cmdSetParameter}).empty());
    EXPECT_EQ(D.EditOf(0)->text(), "0001:48");
    D.EditOf(0)->setText("2000:75");
    EXPECT_EQ(D.EditOf(0)->text(), "1509:59");
    D.SpeedButtonClick(0);
    EXPECT_EQ(D.EditOf(1)->text(), "1509:59");
    D.buSendItClick();
    EXPECT_EQ(S.Instrument.FramesTo(150, {cmdSetParameter}).back(),
              BuildFrame(QByteArray::fromHex("00960B0105E53B")));
    EXPECT_EQ(Infos, QStringList{"Programming succeeded"});

    const QString Export = S.Data.path() + "/intervals";
    D.ChooseExportFile = [&](const QString& Folder, const QString& Proposed) {
        EXPECT_EQ(Folder, S.Device.LogFolder);
        EXPECT_TRUE(Proposed.startsWith("QKD_123_"));
        return Export;
    };
    D.buExportScheduleClick();
    EXPECT_EQ(ReadFile(Export + ".txt"), "Quarn-Teks-Device QKD IdentNo.: 123 Interval Programming\r\n"
                                         "No.\tDuration (hhhh:mm)\r\nStart interval \t1509:59\r\n"
                                         "Bottle 1\t1509:59\r\n");
    QString Value;
    D.GetScheduleData("Data1", 0, Value);
    EXPECT_EQ(Value, "Start interval:");
}

} // namespace

namespace {

TEST_F(ScheduleDialogTest, PressureRowsShowTheirStateOnceRead)
{
    const QString Done = "dbar    done", Active = "dbar    active", Waiting = "dbar    waiting";
    const QString Closed = "dbar    closed", Opened = "dbar    open";
    const struct
    {
        quint16 Type;
        int Trip;
        QStringList States;
    } Cases[] = {
        {125, 0, {Waiting, Waiting}}, {125, 1, {Active, Waiting}}, {125, 2, {Done, Active}},
        {126, 1, {Active, "dbar"}},   {127, 0, {Opened, Opened}},  {127, 1, {Closed, Opened}},
        {163, 2, {Done, Active}},     {165, 1, {Active, "dbar"}},  {169, 1, {Closed, Opened}},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(testing::Message() << C.Type << " at trip position " << C.Trip);
        auto& P = S.Instrument.Parameters;
        P.clear();
        P[{C.Type, 0}] = SingleToBE(300);
        P[{C.Type, 1}] = SingleToBE(200);
        P[{C.Type, 2}] = SingleToBE(100);
        P[{C.Type, 3}] = SingleToBE(60);
        S.Device.TripPosition = C.Trip;
        std::unique_ptr<TQKDevComp> Comp;
        switch (C.Type) {
        case 125:
            Comp = std::make_unique<TQK125>(S.Device.Context());
            break;
        case 126:
            Comp = std::make_unique<TQK126>(S.Device.Context());
            break;
        case 127:
            Comp = std::make_unique<TQK127>(S.Device.Context());
            break;
        case 163:
            Comp = std::make_unique<TQK163>(S.Device.Context());
            break;
        case 165:
            Comp = std::make_unique<TQK165>(S.Device.Context());
            break;
        default:
            Comp = std::make_unique<TQK169>(S.Device.Context());
            break;
        }
        TQKfoPressureControlling D(*Comp);
        Open(D);
        ASSERT_EQ(D.Edits[1]->text(), "100.00") << "the schedule was read";
        QStringList Shown;
        for (QLabel* L : D.States)
            Shown << L->text();
        EXPECT_EQ(Shown, C.States);
    }
}

TEST_F(ScheduleDialogTest, RealTimeRowsShowTheirWholeTimesAndDurations)
{
    const TDateTime Day = EncodeDate(2030, 3, 10);
    S.Instrument.Parameters[{119, 0}] = DateTimeToBcd7(Day + EncodeTime(4, 48, 0, 0));
    S.Instrument.Parameters[{119, 1}] = DateTimeToBcd7(Day + EncodeTime(16, 48, 0, 0));
    TQK119 C(S.Device.Context());
    TQKfoRealTimeControlling D(C);
    D.show();
    Open(D);
    QCoreApplication::processEvents();
    const struct
    {
        QLineEdit* Edit;
        const char* Text;
    } Cases[] = {{D.TimeEdits[0], "04:48"}, {D.TimeEdits[1], "16:48"}, {D.Durations[0], "0012:00"}};
    for (const auto& E : Cases) {
        SCOPED_TRACE(E.Text);
        EXPECT_EQ(E.Edit->text(), E.Text);
        // Nothing is cut off: the right end of the edit lies past the last character.
        E.Edit->setCursorPosition(0);
        EXPECT_EQ(E.Edit->cursorPositionAt(QPoint(E.Edit->width() - 3, E.Edit->height() / 2)),
                  E.Edit->text().size())
            << "edit " << E.Edit->width() << " px wide";
    }
}

} // namespace
