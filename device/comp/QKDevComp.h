#pragma once
// Base of every component object: the program's model of one component of the
// instrument (or of a computed channel or command button) and, at the same
// time, one row of the components window, painted with QPainter onto whatever
// the window hands it.

#include "comp/QKCompMenuEntry.h"
#include "comp/QKDeviceContext.h"
#include "comp/QKRowPaint.h"

#include <QByteArray>
#include <QPoint>
#include <QRect>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

class QPainter;
class TQKForm;

// A mouse event forwarded by the components window, in row coordinates.
struct TQKMouseEvent
{
    Qt::MouseButton Button = Qt::LeftButton;
    Qt::KeyboardModifiers Modifiers = Qt::NoModifier;
    QPoint Pos;
};

// What a type stores before the bases read its settings.
struct TQKCompDefaults
{
    quint16 CompType = 0;
    QString ClassName; // "TQK" + type number: names the settings section
    QString CompName;
    QString CompUnit;
    TColor CompColor = clBlack;
    double CurrentDraw = 0.0;
};

class TQKDevComp
{
  public:
    // Configuration record kind of ConfigText.
    static constexpr quint8 ConfigRecordKind = 1;
    static constexpr int RowHeight = 22;

    TQKDevComp(TQKDeviceContext& Device, const TQKCompDefaults& Defaults);
    virtual ~TQKDevComp();
    TQKDevComp(const TQKDevComp&) = delete;
    TQKDevComp& operator=(const TQKDevComp&) = delete;

    // --- virtual operations with their base bodies ---
    virtual void RebuildCalibrationRecords() {}
    virtual bool QueryConfiguration() { return true; }
    // Creates the type's dialog into ControllingForm through the factory.
    virtual void CreateControllingForm();
    virtual void DrawSelectionMark(QPainter& P, const QRect& Pos);
    virtual void SetCompWidth(int Width) {}
    virtual void DecodeData(const QByteArray& Data) {}
    virtual void HandleStatus(const QByteArray& Data) {}
    virtual void StatusFlagsChanged(quint8 OldFlags) {}
    virtual void RefreshControllingForm() {}

    // --- the row ---
    virtual void Paint(QPainter& P);
    virtual void MouseDown(const TQKMouseEvent& E) {}
    virtual void MouseUp(const TQKMouseEvent& E) {}
    virtual void MouseEnter() {}
    virtual void MouseLeave() {}
    // Asks the components window to paint the row again.
    void Repaint();

    // Further checks of a reply's data (lengths, echoed indexes).
    using TReplyCheck = std::function<bool(const QByteArray& Reply)>;
    // Sends a configuration query; only a reply of the expected code from
    // this address that passes Check becomes the next record of ConfigText.
    bool SendAndRecord(const QByteArray& Payload, quint8 ExpectedReply, const TReplyCheck& Check = {});
    // Queries the configuration again; true when it failed or changed.
    bool RequeryConfiguration();
    // A dialog changed the configuration (coefficients, schedules, settings).
    void NotifyConfigurationChanged();
    void OpenControllingForm();
    void ReleaseControllingForm();

    // The settings section: IdentStr + class name, e.g. "1234TQK110".
    QString SectionName() const;
    // The payload of a command to this component: address, code, arguments.
    QByteArray CommandPayload(quint8 Code, const QByteArray& Args = QByteArray()) const;

    // Geometry of the row in the components window.
    QRect BoundsRect() const { return QRect(Left, Top, Width, Height); }
    QRect ClientRect() const { return QRect(0, 0, Width, Height); }

    TQKDeviceContext& Device;
    QString ClassName;
    // False where the class's HandleStatus is the base's, which does nothing
    // (known where the class is made through the registry): a replay then
    // skips the component for every frame.
    bool HandlesStatus = true;

    std::unique_ptr<TQKCompMenuEntry> MenuItem;
    QRect NameRect;
    QRect MarkRect;
    int CompIndex = 0;
    int FilterNo = 0;
    int Filter1Range = 0;
    std::vector<double> FilterBuffer;
    bool FilterNoChanged = false;
    bool Filter1RangeChanged = false;
    bool HasData = false;
    bool IsRow = false;
    bool HasMenuItem = false;
    bool RowVisible = false;
    TQKForm* ControllingForm = nullptr;
    TColor CompColor = clBlack;
    bool Selected = false;
    QString CompName;
    QString CompUnit;
    QByteArray ConfigText;
    double CurrentDraw = 0.0;
    quint16 CompType = 0;

    // The control's state.
    bool Visible = false;
    bool Enabled = true;
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;

  protected:
    // The row's ground, in the button-face colour, before its parts are drawn.
    void EraseBackground(QPainter& P) const { FillRectColor(P, ClientRect(), clBtnFace); }
    // Fills R as a name button: plain, or with the edge of its state.
    void DrawButtonFace(QPainter& P, const QRect& R, bool WithEdge, bool Pressed, int Flags) const;

  private:
    bool ReplyIsGood(const QByteArray& Payload, quint8 ExpectedReply, const QByteArray& Reply) const;
};
