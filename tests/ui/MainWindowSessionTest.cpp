// What an operator reaches beyond the basic session, through the real main
// window and the simulated demo instrument: the channel row's popup menu,
// Exit in every situation, hiding rows, the Components menu in controlling
// mode, the battery options without a GPS, the status panels of a narrow and
// a wide window, the comment key, the value boxes and the box that reports a
// fault in sample processing.

#include "BatteryOptionsSupport.h"
#include "EventLoopSupport.h"
#include "MainWindowSessionSupport.h"
#include "channels/QKPolynomialChannels.h"
#include "comp/QKRowPaint.h"
#include "controls/QKStatusPanel.h"
#include "core/QKFunctions.h"
#include "core/QKIniFile.h"
#include "edits/QKDoubleEdit.h"
#include "interfaces/QKChartIntf.h"
#include "interfaces/QKValueWindowIntf.h"
#include "windows/QKfoDiagram.h"
#include "windows/QKfoOptions.h"

#include <QAbstractScrollArea>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QDialog>
#include <QFileInfo>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QScreen>

namespace {

QStringList Captions(const QMenu& M)
{
    QStringList R;
    for (const QAction* A : M.actions())
        R << (A->isSeparator() ? QStringLiteral("-") : A->text());
    return R;
}

// A temperature channel whose status handling fails on every sample.
class TFailingTemperature : public TQK110
{
  public:
    using TQK110::TQK110;
    void HandleStatus(const QByteArray&) override
    {
        throw std::runtime_error("temperature status unreadable");
    }
};

} // namespace

class MainWindowSession : public TMainSessionFixture
{
};

TEST_F(MainWindowSession, RowPopupOffersTheChannelEntriesAndEachDoesItsJob)
{
    StartSimulation();
    TQKDevCompMonitoring* C = Device().CurrentChannel;
    ASSERT_NE(C, nullptr);

    // On the name and on the value box alike.
    for (QPoint At :
         {C->BoundsRect().topLeft() + QPoint(20, 10), C->BoundsRect().topLeft() + QPoint(120, 10)}) {
        QMenu* M = PopupOf(*C, At);
        ASSERT_NE(M, nullptr);
        EXPECT_EQ(Captions(*M),
                  QStringList({"Show Valuewindow", "Invert Line", "Hide Line", "-", "Options"}));
        M->close();
    }

    Choose(*C, "Invert Line");
    EXPECT_TRUE(C->LineInverted);
    EXPECT_TRUE(PopupEntry(*PopupOf(*C), "Invert Line")->isChecked()) << "the entry shows the state";
    Rows().PopupMenu()->close();

    Choose(*C, "Hide Line");
    EXPECT_FALSE(C->LineVisible);
    ASSERT_NE(C->Series, nullptr);
    EXPECT_FALSE(C->Series->Active()) << "the curve is hidden";
    EXPECT_EQ(Captions(*PopupOf(*C))[2], "Show Line");
    Rows().PopupMenu()->close();
    Choose(*C, "Show Line");
    EXPECT_TRUE(C->Series->Active());

    // The value window closed by the operator comes back.
    Choose(*C, "Show Valuewindow");
    ASSERT_NE(C->ValueWindow, nullptr);
    auto* Value = dynamic_cast<QWidget*>(C->ValueWindow);
    ASSERT_NE(Value, nullptr);
    Value->close();
    QCoreApplication::processEvents();
    EXPECT_EQ(C->ValueWindow, nullptr);
    Choose(*C, "Show Valuewindow");
    EXPECT_NE(C->ValueWindow, nullptr);

    // Options: a high alarm limit set in the dialog reaches the channel on OK.
    TModalAnswers Answers([](QWidget& W) {
        auto* O = qobject_cast<TQKfoOptions*>(&W);
        ASSERT_NE(O, nullptr);
        O->cbDoAlarmMax->setChecked(true);
        O->edAlarmMax->SetAsDouble(12.5);
        for (QPushButton* B : O->findChildren<QPushButton*>())
            if (B->text() == "OK")
                B->click();
    });
    Choose(*C, "Options");
    EXPECT_EQ(Answers.Count, 1);
    EXPECT_TRUE(C->DoAlarmHigh);
    EXPECT_DOUBLE_EQ(C->AlarmHigh, 12.5);
}

TEST_F(MainWindowSession, TheBatteryOptionsOpenFromTheComponentsWindowWithoutAGps)
{
    StartSimulation();
    ASSERT_FALSE(Components().GPSVisible()) << "no receiver: the GPS captions are hidden";
    TQKDevComp* Battery = Device().Components.front();
    ASSERT_EQ(Battery->CompType, 32767);
    QWidget* FreeArea = Rows().parentWidget();
    ASSERT_GT(FreeArea->height(), Rows().height() + 20);

    // The battery row first sets the alarm, the free area below the rows shows it kept.
    OpenBatteryOptionsAt(*Main, Rows(), Battery->BoundsRect().center(), [](TQKfoBatteryOptions& D) {
        EXPECT_FALSE(D.cbDoAlarmMin->isChecked());
        QTest::mouseClick(D.cbDoAlarmMin, Qt::LeftButton, {}, QPoint(6, D.cbDoAlarmMin->height() / 2));
        D.edAlarmMin->selectAll();
        QTest::keyClicks(D.edAlarmMin, "11.5");
        QTest::mouseClick(D.buOK, Qt::LeftButton);
    });
    EXPECT_TRUE(Device().Alarms().DoBatteryAlarmLow);
    EXPECT_DOUBLE_EQ(Device().Alarms().BatteryAlarmLow, 11.5);
    OpenBatteryOptionsAt(*Main, *FreeArea, QPoint(10, Rows().height() + 10), [](TQKfoBatteryOptions& D) {
        EXPECT_TRUE(D.cbDoAlarmMin->isChecked());
        EXPECT_DOUBLE_EQ(D.edAlarmMin->AsDouble(), 11.5);
        QTest::mouseClick(D.buCancel, Qt::LeftButton);
    });
    EXPECT_TRUE(Device().Alarms().DoBatteryAlarmLow);
}

TEST_F(MainWindowSession, ExitEndsTheProgramInEverySituationAndWritesTheChannelSettings)
{
    enum TSituation { AtStart, Simulating, Stopped, Opened };
    for (TSituation S : {AtStart, Simulating, Stopped, Opened}) {
        SCOPED_TRACE(int(S));
        if (!Main)
            CreateMain();
        if (S == Simulating || S == Stopped)
            StartSimulation();
        if (S == Stopped)
            Main->acStopSession->trigger();
        if (S == Opened) {
            StartSimulation();
            const QString Log = StopAndClose();
            Main->OpenFile(Log);
            ASSERT_TRUE(Device().Replaying);
        }
        QStringList Sections;
        for (TQKDevCompMonitoring* C : Device().Channels) {
            // A setting only the destructor writes.
            C->SetDecimals(C->Decimals == 3 ? 4 : 3);
            Sections << C->SectionName();
        }
        EXPECT_EQ(Sections.isEmpty(), S == AtStart);

        QTimer::singleShot(0, Main.get(), [this] { Main->acClose->trigger(); });
        EXPECT_EQ(RunApplicationLoop(20000), 0) << "Exit ends the event loop";
        EXPECT_TRUE(ANewEventLoopRuns()) << "nothing of the ending is left for the next loop";
        for (QWidget* W : QApplication::topLevelWidgets())
            EXPECT_FALSE(W->isVisible()) << W->objectName().toStdString();
        Main.reset();

        TQKIniFile Ini(Data + "/Velmora3.INI");
        EXPECT_TRUE(Ini.ValueExists("Main", "Width"));
        for (const QString& Section : Sections) {
            EXPECT_TRUE(Ini.ValueExists(Section, "ValueWindowVisable")) << Section.toStdString();
            EXPECT_TRUE(Ini.ValueExists(Section, "AnzStellen")) << Section.toStdString();
        }
    }
}

TEST_F(MainWindowSession, AHiddenRowLeavesNoPixelsAndTheMenuShowsWhatIsShown)
{
    StartSimulation();
    const QString Log = StopAndClose();
    Main->OpenFile(Log);
    std::vector<TQKDevCompMonitoring*> Shown = ShownChannels();
    ASSERT_GE(Shown.size(), 3u);
    QAction* Item = nullptr;
    Main->mmComponents->popup(QPoint(0, 0));
    QCoreApplication::processEvents();
    for (QAction* A : Main->mmComponents->actions()) {
        EXPECT_TRUE(A->isChecked()) << A->text().toStdString();
        if (A->text().startsWith(Shown[1]->CompName + "  ["))
            Item = A;
    }
    Main->mmComponents->close();
    ASSERT_NE(Item, nullptr);

    const auto OnScreen = [this] {
        QCoreApplication::processEvents();
        return Components().screen()->grabWindow(Components().winId()).toImage();
    };
    OnScreen();
    Item->trigger();
    const QImage AfterHide = OnScreen();
    Rows().repaint();
    const QImage Painted = OnScreen();
    ASSERT_FALSE(Painted.isNull());
    EXPECT_EQ(AfterHide, Painted) << "the area the last row left is painted again";
    EXPECT_FALSE(Shown[1]->Visible);

    Main->mmComponents->popup(QPoint(0, 0));
    QCoreApplication::processEvents();
    EXPECT_FALSE(Item->isChecked());
    Main->mmComponents->close();
    Item->trigger();
    EXPECT_TRUE(Item->isChecked());
    EXPECT_TRUE(Shown[1]->Visible);
}

TEST_F(MainWindowSession, ControllingModeHidesTheComponentsMenuAndLeavingItShowsItAgain)
{
    StartSimulation();
    QMenuBar* Bar = Main->findChild<QMenuBar*>("tbMenu");
    ASSERT_NE(Bar, nullptr);
    const auto Titles = [Bar] {
        QStringList R;
        for (const QAction* A : Bar->actions())
            if (A->isVisible())
                R << A->text();
        return R;
    };
    const auto ItemsEnabled = [this] {
        QList<bool> R;
        for (const QAction* A : Main->mmComponents->actions())
            R << A->isEnabled();
        return R;
    };
    ASSERT_TRUE(Titles().contains("Components"));
    const int Items = int(Main->mmComponents->actions().size());
    ASSERT_GE(Items, 3);
    const struct
    {
        const char* ViewItem;
        bool Shown;
    } Steps[] = {{"Controlling Mode", false},
                 {"Table", true},
                 {"Controlling Mode", false},
                 {"Time-Depending Graph", true}};
    for (const auto& Step : Steps) {
        SCOPED_TRACE(Step.ViewItem);
        QAction* View = PopupEntry(*Main->mmView, Step.ViewItem);
        ASSERT_NE(View, nullptr);
        View->trigger();
        ASSERT_EQ(Device().Views().ControllingMode, !Step.Shown);
        EXPECT_EQ(Titles().contains("Components"), Step.Shown) << Titles().join('|').toStdString();
        EXPECT_EQ(Main->mmComponents->isEnabled(), Step.Shown);
        EXPECT_EQ(ItemsEnabled(), QList<bool>(Items, Step.Shown));
    }
}

TEST_F(MainWindowSession, TheStatusPanelsKeepToTheirOwnPlaceAndShortenTheirTextOnlyInANarrowWindow)
{
    // A demo whose logs have long names.
    StartDemo("TRV XL 2201");
    ASSERT_FALSE(Main->paFilename->Text().isEmpty());
    ASSERT_FALSE(Main->paInfoPanel->Text().isEmpty());
    // Where a widget lies in the window.
    const auto Place = [this](const QWidget* W) {
        return QRect(W->mapTo(Main.get(), QPoint(0, 0)), W->size());
    };
    const auto Painted = [](QWidget* W) {
        QImage I(W->size(), QImage::Format_RGB32);
        W->render(&I);
        return I;
    };
    // Where the text's pixels lie in a picture of a panel.
    const auto Ink = [](const QImage& I, const QColor& Face) {
        QRect R;
        for (int Y = 0; Y < I.height(); ++Y)
            for (int X = 0; X < I.width(); ++X)
                if (I.pixelColor(X, Y) != Face)
                    R |= QRect(X, Y, 1, 1);
        return R;
    };
    // The panel's whole text painted in its font and colours, with room to spare.
    const auto WholeText = [](const TQKStatusPanel* P) {
        const QFontMetrics M(P->font());
        QImage I(M.horizontalAdvance(P->Text()) + 40, M.height() + 4, QImage::Format_RGB32);
        I.fill(P->CurrentBackground());
        QPainter Painter(&I);
        Painter.setFont(P->font());
        Painter.setPen(P->palette().color(QPalette::WindowText));
        Painter.drawText(20, 2 + M.ascent(), P->Text());
        Painter.end();
        return I;
    };
    const auto ExpectInPlace = [&](int Width, bool Whole) {
        SCOPED_TRACE(Width);
        // The operator drags the window's edge.
        Main->resize(Width, Main->height());
        QCoreApplication::processEvents();
        ASSERT_EQ(Main->width(), Width);
        const QRect Window = Main->rect();
        const struct
        {
            TQKStatusPanel* Panel;
            std::vector<QWidget*> Neighbours;
        } Cases[] = {
            {Main->paFilename, {Main->paSPO, Main->paGPSLED, Main->paLED}},
            {Main->paInfoPanel, {Main->findChild<QMenuBar*>("tbMenu")}},
        };
        for (const auto& Case : Cases) {
            if (Case.Panel->Text().isEmpty())
                continue;
            SCOPED_TRACE(Case.Panel->objectName().toStdString());
            const QRect P = Place(Case.Panel);
            EXPECT_TRUE(Window.contains(P)) << "cut by the window's edge";
            for (QWidget* N : Case.Neighbours)
                EXPECT_FALSE(P.intersects(Place(N))) << "over " << N->objectName().toStdString();
            // The text stays inside the field, shortened where the field is narrower than it.
            const QColor Face = Case.Panel->CurrentBackground();
            const QImage Shown = Painted(Case.Panel);
            const QRect Text = Ink(Shown, Face);
            ASSERT_FALSE(Text.isNull()) << "it shows no text";
            EXPECT_GE(Text.left(), 3) << "the text runs into the field's left edge";
            EXPECT_LT(Text.right(), Case.Panel->width() - 3) << "the text runs into the field's right edge";
            // Where the window has room the text is shown whole; the long file name is shortened where not.
            const QImage All = WholeText(Case.Panel);
            const bool ShownWhole = Shown.copy(Text) == All.copy(Ink(All, Face));
            if (Whole) {
                EXPECT_EQ(Case.Panel->width(), Case.Panel->sizeHint().width())
                    << "the panel has less than it asks";
                EXPECT_TRUE(ShownWhole) << "shortened although the window has room";
            } else if (Case.Panel == Main->paFilename) {
                EXPECT_FALSE(ShownWhole) << "the long file name is not shortened";
            }
        }
    };
    // A usual window, the narrowest one, one wide enough for all, and back.
    constexpr int Usual = 1280;
    const auto ExpectInPlaceAtEveryWidth = [&] {
        const struct
        {
            int Width;
            bool Whole;
        } Steps[] = {{Usual, true}, {TfoMain::MinimumWidth, false}, {1500, true}, {Usual, true}};
        for (const auto& Step : Steps)
            ExpectInPlace(Step.Width, Step.Whole);
    };
    ExpectInPlaceAtEveryWidth();

    // The session's log opened with File > Open File in a usual window, then
    // the same log under a longer name.
    const QString Log = StopAndClose();
    const QString Longer = QFileInfo(Log).path() + "/" + QFileInfo(Log).completeBaseName() +
                           " second leg, station 14 of the transect.qkl";
    ASSERT_TRUE(QFile::copy(Log, Longer));
    for (const QString& Path : {Log, Longer}) {
        SCOPED_TRACE(Path.toStdString());
        Main->resize(Usual, Main->height());
        QCoreApplication::processEvents();
        Main->ChooseOpenFile = [Path](const QString&) { return Path; };
        ASSERT_TRUE(Main->acOpenFile->isEnabled());
        Main->acOpenFile->trigger();
        QCoreApplication::processEvents();
        ASSERT_TRUE(Device().Replaying);
        ASSERT_EQ(Main->paFilename->Text().toStdString(), QFileInfo(Path).fileName().toStdString());
        ExpectInPlaceAtEveryWidth();
        Main->acCloseFile->trigger();
    }
}

TEST_F(MainWindowSession, SpaceInTheComponentsWindowOpensOneCommentEditorInTheScreenCentre)
{
    StartSimulation();
    QPoint EditorCentre;
    TModalAnswers Answers([&](QWidget& W) {
        EditorCentre = W.geometry().center();
        static_cast<QDialog&>(W).reject();
    });
    Components().activateWindow();
    QWidget* Focus = Components().findChild<QAbstractScrollArea*>();
    ASSERT_NE(Focus, nullptr);
    Focus->setFocus();
    QCoreApplication::processEvents();
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : Focus, Qt::Key_Space);
    QTest::qWait(300);
    EXPECT_EQ(Answers.Count, 1) << "one key press, one editor";

    QTest::keyClick(Main.get(), Qt::Key_Space);
    QTest::qWait(300);
    EXPECT_EQ(Answers.Count, 2);
    const QPoint Screen = Main->screen()->availableGeometry().center();
    EXPECT_LE((EditorCentre - Screen).manhattanLength(), 40)
        << "centred on the screen, not on the main window";
}

TEST_F(MainWindowSession, ValueBoxesHoldTheWidestValueAlsoAfterTheLogIsOpenedAgain)
{
    const QFontMetrics M(ValueRowFont());
    const auto ExpectFits = [&](const char* When) {
        SCOPED_TRACE(When);
        QCoreApplication::processEvents();
        for (TQKDevCompMonitoring* C : ShownChannels()) {
            const int Text = std::max(M.horizontalAdvance(FormatFloatDot(C->FormatStr, C->DefaultYMax)),
                                      M.horizontalAdvance(FormatFloatDot(C->FormatStr, C->DefaultYMin)));
            // Edges, colour strip and the gaps either side of the text.
            EXPECT_GE(C->ValueRect.width() - 2 - 8 - 4, Text) << C->CompName.toStdString();
            EXPECT_LE(C->Left + C->Width, Rows().width()) << C->CompName.toStdString();
        }
    };
    StartSimulation();
    ExpectFits("session");
    for (TQKDevCompMonitoring* C : ShownChannels())
        C->SetDecimals(8);
    ExpectFits("eight decimals");
    const QString Log = StopAndClose();
    Main->OpenFile(Log);
    ExpectFits("reopened");
}

TEST_F(MainWindowSession, TheDiagramCaptionGoesWithTheChannelsOfTheClosedFile)
{
    StartSimulation();
    const QString Log = StopAndClose();
    EXPECT_TRUE(Main->DiagramWindow->windowTitle().isEmpty()) << "closed with its channels";
    Main->OpenFile(Log);
    EXPECT_FALSE(Main->DiagramWindow->windowTitle().isEmpty());
    Main->acCloseFile->trigger();
    EXPECT_TRUE(Main->DiagramWindow->windowTitle().isEmpty());
}

TEST_F(MainWindowSession, AfterStopSessionTheArrowKeysMoveTheCursorLineSampleBySample)
{
    StartSimulation(6);
    Main->acStopSession->trigger();
    Main->DiagramWindow->grab(); // the graph painted with its cursor line
    const int First = Device().CursorSample;
    ASSERT_GE(First, 3);
    ASSERT_LE(First, Device().SampleCount);
    for (int Step = 1; Step <= 2; ++Step) {
        QTest::keyClick(Main->DiagramWindow, Qt::Key_Left);
        Main->DiagramWindow->grab();
        EXPECT_EQ(Device().CursorSample, First - Step);
    }
    QTest::keyClick(Main->DiagramWindow, Qt::Key_Right);
    EXPECT_EQ(Device().CursorSample, First - 1);
}

TEST_F(MainWindowSession, DestroyingTheWindowDuringASessionPaintsNoRowsOfTheDeviceGoing)
{
    StartSimulation();
    // A paint still pending when the device's watchdog ends and pumps events.
    Rows().update();
    Main.reset();
    EXPECT_EQ(Main, nullptr);
}

TEST_F(MainWindowSession, AFaultInSampleProcessingIsShownOnceThoughItComesWithEverySample)
{
    QKComponentRegistry::Register(110, NewComponent<TFailingTemperature>);
    StartSimulation(4);
    EXPECT_EQ(Messages.count("temperature status unreadable"), 1) << Messages.join('|').toStdString();
    StopAndClose();
}
