#pragma once
// The base of every component's controlling dialog: it lies over the window
// it replaces, carries its component's colour strip, refuses to be closed,
// and offers the operations through which the device and the components
// talk to whichever dialog is shown. Dialogs lay out their controls in
// paLeft and their help text in the scroll box beside it.

#include "controlling/QKComponentForm.h"
#include "controlling/QKRawLabelsForm.h"
#include "interfaces/QKControllingFormIntf.h"
#include "interfaces/QKForm.h"

#include <QByteArray>
#include <QString>
#include <QWidget>
#include <functional>

class QFrame;
class QLabel;
class QPushButton;
class QScrollArea;
class QVBoxLayout;
class TQKDevComp;
class TQKDeviceContext;

class TQKfoControlling : public QWidget,
                         public TQKForm,
                         public TQKComponentForm,
                         public TQKRawLabelsForm,
                         public TQKControllingFormIntf
{
    Q_OBJECT

  public:
    static constexpr int DesignWidth = 654;
    static constexpr int DesignHeight = 532;
    static constexpr int StripWidth = 5;
    static constexpr int LeftPanelWidth = 305;
    static constexpr int ValueLabelWidth = 130;
    static constexpr int ValueLabelIndent = 2;

    // SetsBusy: BuEnabled sets the device's Busy to not Enable (most dialogs).
    explicit TQKfoControlling(TQKDevComp& AComp, bool SetsBusy = true);
    ~TQKfoControlling() override;

    // The component the dialog works on; null once the dialog is released.
    TQKDevComp* Comp = nullptr;
    // The component whose row opened the dialog and that holds it: Comp,
    // except where a computed channel opens its source's dialog.
    TQKDevComp* OwnerComp = nullptr;
    // Set by a handler when a configuration write succeeded (or was stored
    // offline); the handler notifies the component once at its end.
    bool Changed = false;

    TQKDeviceContext& Device() const;
    bool DeviceConnected() const;

    // --- TQKForm ---
    TQKDevComp* Component() const override { return OwnerComp; }
    void SetCaption(const QString& Caption) override { setWindowTitle(Caption); }
    void Show() override;
    void Hide() override { hide(); }
    void SetFocus() override;
    void SetColorStrip(TColor Color) override;
    // Freed once its pending events are handled, or when a running command
    // sequence has ended.
    void Release() override;

    // --- TQKComponentForm ---
    // A QLabel child by object name; unknown names are ignored.
    void SetLabel(const QString& Name, const QString& Text) override;
    // Busy (when the dialog sets it) and the dialog's command controls. While
    // a command sequence runs an enable is held back until its end.
    void BuEnabled(bool Enable) final;

    // --- TQKRawLabelsForm ---
    void SetRawLabel(int Index, const QString& Text) override;

    // The colour strip and the help text, for tests and the scene files.
    QFrame* paCompColor = nullptr;
    QWidget* paLeft = nullptr;
    QScrollArea* scClient = nullptr;
    QLabel* laInfo = nullptr;

    // Shows an operator message (a message box); tests replace it.
    static std::function<void(QWidget* Dialog, const QString& Text)> MessageHook;
    void ShowOperatorMessage(const QString& Text);

    // True while a command sequence runs (TQKCommandGuard).
    bool SequenceRunning() const { return FSequenceDepth > 0; }

  protected:
    friend class TQKCommandGuard;

    // The dialog's own part of BuEnabled: switch the controls that send
    // commands (Enable and DeviceConnected) or change coefficients (Enable).
    virtual void EnableCommandControls(bool Enable) {}
    // Runs once after the dialog is on the screen when PostDeferredStart was
    // called in the constructor (dialogs that ask the instrument first).
    virtual void Start() {}
    void PostDeferredStart();

    // The help text: title in bold capitals, then the type's description.
    void SetHelpText(const QString& Title);
    // The layout of paLeft, top to bottom.
    QVBoxLayout* LeftLayout() const { return FLeftLayout; }
    // A value label (framed, right-aligned, "0"), not yet laid out.
    QLabel* NewValueLabel(const QString& Name);
    // A value label laRawN with its caption beside it.
    QLabel* AddValueLabel(const QString& Name, const QString& Caption);
    QPushButton* AddButton(const QString& Name, const QString& Caption);
    QLabel* AddCaption(const QString& Text);

    // SendCommand of the device: 1 is success, the reply then in LastReply.
    int SendCommand(const QByteArray& Payload);
    QByteArray LastReply() const;
    // The component's NotifyConfigurationChanged when Changed is set.
    void NotifyIfChanged();

    bool event(QEvent* Event) override;
    void closeEvent(QCloseEvent* Event) override;

  private:
    void PlaceOverCurrentForm();
    void EndSequence();

    TQKDeviceContext* FDevice = nullptr;
    QVBoxLayout* FLeftLayout = nullptr;
    bool FSetsBusy = true;
    int FSequenceDepth = 0;
    bool FReleasePending = false;
};
