// The device's windows, panels, LEDs and menus, created by the main window
// and registered with the device object.

#include "comp/QKDevComp.h"
#include "controls/QKPanelLed.h"
#include "controls/QKStatusPanel.h"
#include "main/QKMainDevice.h"
#include "main/QKMainFileUi.h"
#include "main/QKMenuAdapter.h"
#include "views/QKViewFactory.h"
#include "windows/QKSearchDialogRunner.h"
#include "windows/QKfoAlarm.h"
#include "windows/QKfoComponents.h"
#include "windows/QKfoDebug.h"
#include "windows/QKfoDiagram.h"
#include "windows/QKfoTovrAlarm.h"

#include "main/unMain.h"
#include <QFrame>

#include <QAction>
#include <QDir>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>

namespace {

constexpr int MainCompLeft = 3;
constexpr int MainCompTop = 5;
constexpr int MainCompDistance = 5;

} // namespace

void TfoMain::CheckComponentItems()
{
    // The device adds one item per component with a menu item, in order.
    const QList<QAction*> Items = mmComponents->actions();
    int I = 0;
    for (const TQKDevComp* C : QKDevice->Components) {
        if (!C->HasMenuItem || !C->MenuItem)
            continue;
        if (I >= Items.size())
            break;
        Items[I]->setCheckable(true);
        Items[I]->setChecked(C->MenuItem->Checked);
        // After the component's own handler, which the device connected first.
        connect(Items[I], &QAction::triggered, this, &TfoMain::CheckComponentItems, Qt::UniqueConnection);
        ++I;
    }
}

void TfoMain::CreateDeviceWindows()
{
    TQKMainDevice& D = *QKDevice;
    const auto HandleKey = [this](int Key, Qt::KeyboardModifiers Shift) { QKDevice->HandleKey(Key, Shift); };

    D.CompLeft = MainCompLeft;
    D.SetCompTop(MainCompTop);
    D.CompDistance = MainCompDistance;
    FCompMenu = std::make_unique<TQKMenuAdapter>(mmComponents);
    FComentsMenu = std::make_unique<TQKMenuAdapter>(mmComments);
    FAlarmMenu = std::make_unique<TQKMenuAdapter>(mmAlarms);
    D.CompMenu = FCompMenu.get();
    // Checked: the component is shown. Qt's own flip of a clicked item is
    // undone by asking the components again.
    connect(mmComponents, &QMenu::aboutToShow, this, &TfoMain::CheckComponentItems);
    D.Comments().SetComentsMenu(FComentsMenu.get());
    D.Alarms().AlarmMenu = FAlarmMenu.get();
    D.InfoPanel = paInfoPanel;
    D.FileNamePanel = paFilename;

    DiagramWindow = new TQKfoDiagram(this);
    DiagramWindow->KeyPreview()->OnKeyDown = HandleKey;
    D.Views().DiagramWindow = DiagramWindow;
    D.DiagramForm = DiagramWindow;
    D.CurrentForm = nullptr;

    ComponentsWindow = new TQKfoComponents(this);
    ComponentsWindow->KeyPreview()->OnKeyDown = HandleKey;
    // The device goes first when the window is destroyed, and its last
    // waits still paint and resize: no rows and no device calls then.
    ComponentsWindow->OnBatteryOptions = [this] {
        if (QKDevice)
            QKDevice->Views().ShowBatteryOptions();
    };
    ComponentsWindow->OnWidthChanged = [this](int Width) {
        if (QKDevice)
            QKDevice->SetComponentsWidth(Width);
    };
    ComponentsWindow->SetRowSource(
        [this] { return QKDevice ? QKDevice->Components : std::vector<TQKDevComp*>{}; });
    D.Views().ComponentsWindow = ComponentsWindow;
    D.ComponentRows = ComponentsWindow;

    AlarmWindow = new TQKfoAlarm(QDir(FDataFolder).filePath(QStringLiteral("Alarm.wav")), this);

    // The views are built in the diagram window; the LEDs on the LED panel.
    FViewFactory = std::make_unique<TQKViewFactory>(D, DiagramWindow);
    FViewFactory->OnSetView = [this](QWidget* View) { DiagramWindow->SetView(View); };
    FViewFactory->OnColorStrip = [this](TQKColorStrip Strip, bool Visible, TColor Color) {
        QFrame* S = Strip == csLeft  ? DiagramWindow->LeftStrip()
                    : Strip == csTop ? DiagramWindow->TopStrip()
                                     : nullptr;
        if (!S)
            return;
        TQKfoDiagram::SetStripColor(*S, Color);
        S->setVisible(Visible);
    };
    FViewFactory->OnTakeFormPlace = [this](TQKForm* Form) {
        if (auto* W = dynamic_cast<QWidget*>(Form))
            DiagramWindow->setGeometry(W->geometry());
    };
    FViewFactory->LEDPanel = paLED;
    TQKDeviceViews& V = D.Views();
    V.ViewFactory = FViewFactory.get();
    V.CreateLEDs();
    D.Comments().CommentChart = &V.ViewCommentChart();
    V.OnRowPanelHeight = [this](int Height) { ComponentsWindow->SetRowPanelHeight(Height); };
    V.LatitudePanel = ComponentsWindow->LatitudePanel();
    V.LongitudePanel = ComponentsWindow->LongitudePanel();
    V.UTCPanel = ComponentsWindow->UTCPanel();

    FTovrAlarms = std::make_unique<TQKTovrAlarmForms>(this);
    V.AlarmForms = FTovrAlarms.get();

    D.SetWindows(ComponentsWindow, DiagramWindow, AlarmWindow);
    D.AskYesNo = [this](const QString& Question) { return Confirm(Question); };
    D.OnSimulationFailed = [this](TQKDevice*, const QString& Message) { ShowMessage(Message); };
    FSearchRunner = std::make_unique<TQKSearchDialogRunner>(this);
    FFileUi = std::make_unique<TQKMainFileUi>(this);
    FFileUi->Confirm = [this](const QString& Question) { return Confirm(Question); };
    FFileUi->ShowMessage = [this](const QString& Text) { ShowMessage(Text); };
    D.SaveQuestion = FFileUi.get();
    D.Comments().CommentEditor = FFileUi.get();
    D.OperatorMessage = FFileUi.get();

    if (D.DebugMode) {
        DebugWindow = new TQKfoDebug(this);
        const QScreen* S = QGuiApplication::primaryScreen();
        DebugWindow->PlaceAtRightEdge(S ? S->geometry() : QRect(0, 0, 1024, 768));
        DebugWindow->OnSend = [this](const QString& Text) { QKDevice->SendTypedFrame(Text); };
        D.SetDebugSink(DebugWindow);
        DebugWindow->show();
    }
}
