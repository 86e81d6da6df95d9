// The device's windows, panels, LEDs and menus, created by the main window
// and registered with the device object.

#include "QKDevComp.h"
#include "QKDevice.h"
#include "QKDeviceChannel.h"
#include "QKMenuAdapter.h"
#include "QKPanelLed.h"
#include "QKStatusPanel.h"
#include "QKfoAlarm.h"
#include "QKfoComponents.h"
#include "QKfoDebug.h"
#include "QKfoDiagram.h"
#include "QKfoEditor.h"
#include "QKfoOptions.h"
#include "QKfoSaveManipulatedFiles.h"
#include "QKfoTovrAlarm.h"
#include "QKfoValue.h"
#include "unMain.h"

#include <QDir>
#include <QGuiApplication>
#include <QScreen>

namespace {

constexpr int MainCompLeft = 3;
constexpr int MainCompTop = 5;
constexpr int MainCompDistance = 5;

} // namespace

// Wires the device to the user interface in one pass. QKDevice must already exist, as it is
// dereferenced at once. The windows get this form as parent, while the menu adapters and alarm
// forms stay owned by its unique_ptr members; the device is only handed their raw pointers, so
// replacing one of them means setting the device's pointer again.
void TfoMain::CreateDeviceWindows()
{
    TQKDevice& D = *QKDevice;
    // Looks up QKDevice when a key arrives instead of capturing D, a reference local to this
    // function.
    const auto HandleKey = [this](int Key, Qt::KeyboardModifiers Shift) { QKDevice->HandleKey(Key, Shift); };

    D.CompLeft = MainCompLeft;
    D.SetCompTop(MainCompTop);
    D.CompDistance = MainCompDistance;
    FCompMenu = std::make_unique<TQKMenuAdapter>(mmComponents);
    FComentsMenu = std::make_unique<TQKMenuAdapter>(mmComments);
    FAlarmMenu = std::make_unique<TQKMenuAdapter>(mmAlarms);
    D.CompMenu = FCompMenu.get();
    D.SetComentsMenu(FComentsMenu.get());
    D.AlarmMenu = FAlarmMenu.get();
    D.SetLEDs(TxLED, RxLED, StatusLED);
    D.InfoPanel = paInfoPanel;
    D.FileNamePanel = paFilename;

    DiagramWindow = new TQKfoDiagram(this);
    DiagramWindow->KeyPreview()->OnKeyDown = HandleKey;
    D.DiagramWindow = DiagramWindow;
    D.DiagramForm = DiagramWindow;

    ComponentsWindow = new TQKfoComponents(this);
    ComponentsWindow->KeyPreview()->OnKeyDown = HandleKey;
    ComponentsWindow->OnWidthChanged = [this](int Width) { QKDevice->SetComponentsWidth(Width); };
    // The rows are the device's components that are row controls.
    ComponentsWindow->SetRowSource([this] {
        // Built anew on each call, so components added or removed later show up without setting
        // the source again. The rows keep the order of Components, and entries that are not a
        // TQKDevComp are skipped: five components with three row controls give three rows.
        std::vector<TQKDevComp*> Rows;
        for (auto* C : QKDevice->Components)
            if (auto* Row = dynamic_cast<TQKDevComp*>(C))
                Rows.push_back(Row);
        return Rows;
    });
    D.ComponentsWindow = ComponentsWindow;
    D.ComponentsView = ComponentsWindow;

    AlarmWindow = new TQKfoAlarm(QDir(FDataFolder).filePath(QStringLiteral("Alarm.wav")), this);
    D.AlarmWindow = AlarmWindow;

    FTovrAlarms = std::make_unique<TQKTovrAlarmForms>(this);
    D.AlarmForms = FTovrAlarms.get();

    // Each call makes a new window. HandleKey is captured by copy because this factory runs after
    // the local variable is gone.
    D.ValueWindowFactory = [this, HandleKey]() -> TQKValueWindowIntf* {
        auto* W = new TQKfoValue(this);
        W->KeyPreview()->OnKeyDown = HandleKey;
        return W;
    };
    D.OptionsFormFactory = [this](const TQKOptionsValues& Values,
                                  const TQKOptionsCallbacks& Callbacks) -> TQKOptionsFormIntf* {
        return new TQKfoOptions(Values, Callbacks, this);
    };
    D.CommentEditor = [this](QByteArray& Text) { return TQKfoEditor::EditText(this, Text); };
    D.AskSaveManipulatedFile = [this] { return TQKfoSaveManipulatedFiles::Ask(this); };

    // DebugMode is read once here, so setting it later creates no window. Without a primary screen
    // the window is placed as if on a 1024 by 768 one.
    if (D.DebugMode) {
        DebugWindow = new TQKfoDebug(this);
        const QScreen* S = QGuiApplication::primaryScreen();
        DebugWindow->PlaceAtRightEdge(S ? S->geometry() : QRect(0, 0, 1024, 768));
        DebugWindow->OnSend = [this](const QString& Text) { QKDevice->SendTypedFrame(Text); };
        D.SetDebugSink(DebugWindow);
        DebugWindow->show();
    }
}
