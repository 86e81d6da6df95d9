/*
 * Keeps and paints the battery row: the voltage, the unit, and a name box showing either the name
 * or the symbol with its level bars. A sample enters through ShowDisplay, whose setters store what
 * changed and repaint; a new level also recolours the symbol and refreshes an open dialog.
 * LowBatteryAlarmDue keeps its own previous voltage, which ResetDisplay clears together with the
 * display. A press or hover counts only while the symbol is visible in controlling mode.
 */
#include "channels/QKBatteryComponent.h"

#include "comp/QKComponentDevice.h"
#include "controlling/QKComponentForm.h"
#include "interfaces/QKForm.h"

#include <QFontMetrics>
#include <QPainter>

// The resource file is linked from a static library: it is registered by hand.
static void InitComponentResources()
{
    // Q_INIT_RESOURCE may not be used inside a namespace, so this function stays outside the
    // anonymous one below.
    Q_INIT_RESOURCE(QKComponentResources);
}

namespace {
const QString SymbolResource = QStringLiteral(":/components/RC_AKKU.png");
constexpr int NameLeft = 7, NameRight = 78;
constexpr int ValueLeft = 80, ValueRightGap = 41, UnitRightGap = 39;
constexpr int MarkRight = 5;
constexpr int TextDx = 2, TextDy = 5;
constexpr int ValueTextRightGap = 2, ValueTextTop = 1;
constexpr int SymbolDx = 3, SymbolDy = 2;
// Offsets from the name box: the five bars start at 5, 15, 25, 35 and 45, and the pitch of 10
// against a width of 9 leaves a gap between them. They lie within the 56-pixel symbol, which is
// drawn from offset 3.
constexpr int BarDx = 5, BarDy = 4, BarWidth = 9, BarHeight = 14, BarPitch = 10;
constexpr int LevelCount = 5;
constexpr double HoursFull = 1.0;

// A 56 x 18 battery outline on white, for a build without the resource.
QImage DrawnSymbol()
{
    QImage I(56, 18, QImage::Format_RGB888);
    I.fill(Qt::white);
    QPainter P(&I);
    P.setPen(Qt::black);
    P.drawRect(0, 0, 52, 17);
    // The terminal starts at row 5, so the top-right pixel (55, 0) stays white; Recolor takes that
    // pixel as the background.
    P.fillRect(53, 5, 3, 8, Qt::black);
    return I;
}
} // namespace

TQK32767::TQK32767(TQKDeviceContext& Device)
    : TQKDevCompControlling(Device, {Type, QStringLiteral("TQK32767"), QStringLiteral("Battery"),
                                     QStringLiteral("V"), clBlack, 0.0})
{
    InitComponentResources();
    FOriginal = QImage(SymbolResource).convertToFormat(QImage::Format_RGB888);
    if (FOriginal.isNull())
        FOriginal = DrawnSymbol();
    FSymbol = FOriginal;
    // This also sets Height, which the two rectangles below need.
    SetCompWidth(DefaultWidth);
    MarkRect = RowRect(0, 0, MarkRight, Height);
    NameRect = RowRect(NameLeft, 0, NameRight, Height);
    // SetAkkuValue returns at once on an unchanged level, so the field is first moved off 0;
    // otherwise FSymbol would keep the bitmap's own colours.
    AkkuValue = 1;
    SetAkkuValue(0); // grey at once
}

QRgb TQK32767::LevelColor(quint8 Level)
{
    switch (Level) {
    case 0:
        return qRgb(192, 192, 192);
    case 1:
        return qRgb(255, 30, 2);
    case 2:
        return qRgb(255, 201, 14);
    default:
        return qRgb(97, 224, 135);
    }
}

void TQK32767::Recolor(QRgb Color)
{
    // The untouched bitmap's top-right pixel is background; a recolouring
    // never works on its own output, so a level colour equal to the button
    // face cannot swallow the symbol.
    if (FOriginal.isNull())
        return;
    const int Reference = qRed(FOriginal.pixel(FOriginal.width() - 1, 0));
    const QRgb Face = ColorFromTColor(clBtnFace).rgb();
    // The copy shares its pixels until the first setPixel detaches it, so FOriginal is not written
    // to.
    FSymbol = FOriginal;
    for (int Y = 0; Y < FSymbol.height(); ++Y)
        for (int X = 0; X < FSymbol.width(); ++X)
            FSymbol.setPixel(X, Y, qRed(FOriginal.pixel(X, Y)) == Reference ? Face : Color);
}

// Levels above 5 are stored as 5, which limits both the bars drawn and the fraction used in
// RuntimeTexts (at most 5 / 5 = 1).
void TQK32767::SetAkkuValue(quint8 Value)
{
    if (Value == AkkuValue)
        return;
    AkkuValue = std::min<quint8>(Value, LevelCount);
    Recolor(LevelColor(AkkuValue));
    Repaint();
    if (ControllingForm)
        RefreshRuntime();
}

void TQK32767::SetAkkuVisible(bool Value)
{
    if (Value == AkkuVisible)
        return;
    AkkuVisible = Value;
    Repaint();
}

// A null QString compares equal to an empty one; the isNull test lets a first empty text through
// to be stored.
void TQK32767::SetVoltage(const QString& Value)
{
    // Every sample sets it; most leave it as it was.
    if (Value == Voltage && !Voltage.isNull())
        return;
    Voltage = Value;
    Repaint();
}

void TQK32767::ShowDisplay(const TQKBatteryDisplay& D)
{
    SetAkkuVisible(D.AkkuVisible);
    SetAkkuValue(D.AkkuValue);
    SetVoltage(D.Voltage);
}

void TQK32767::ResetDisplay()
{
    // The fields are written directly, so one repaint serves them all and neither Recolor nor
    // RefreshRuntime runs.
    Voltage = QStringLiteral("0");
    AkkuVisible = false;
    AkkuValue = 0;
    FPrevVoltage.reset();
    Repaint();
}

bool TQK32767::LowBatteryAlarmDue(double Voltage, bool DoAlarm, double Limit)
{
    const std::optional<double> Prev = FPrevVoltage;
    // Stored before the DoAlarm test, so a fall that happens with the alarm off is not reported
    // once it is switched on. With a limit of 7.0 and the alarm on, 7.2, 7.0 and 6.9 give false,
    // true, false.
    FPrevVoltage = Voltage;
    if (!DoAlarm)
        return false;
    const bool AtOrBelow = !(Voltage > Limit);
    // No voltage before: one already at or below the limit is a fall too.
    const bool WasAbove = !Prev || *Prev > Limit;
    return AtOrBelow && WasAbove;
}

void TQK32767::CreateControllingForm()
{
    TQKDevCompControlling::CreateControllingForm();
    RefreshRuntime();
}

TQK32767::TRuntimeTexts TQK32767::RuntimeTexts() const
{
    const TQKComponentDevice* X = ComponentDevice(Device);
    const double Current = X ? X->TotalCurrent() : 0.0;
    TRuntimeTexts T;
    // Without a current drawn there is no runtime (nothing is divided by it).
    T.Full = TQKBatteryEstimator::RuntimeText(Capacity, Current, HoursFull, &T.FullUnit);
    // The cast keeps the fraction: level 3 passes 0.6 where the full runtime passes 1.0, while
    // integer division would give 0 for levels 1 to 4.
    T.Remaining =
        TQKBatteryEstimator::RuntimeText(Capacity, Current, double(AkkuValue) / LevelCount, &T.RemainingUnit);
    T.TotalCurrent = QStringLiteral("~ ") + FormatFloatDot(QString(), Current);
    return T;
}

void TQK32767::RefreshRuntime()
{
    auto* F = dynamic_cast<TQKComponentForm*>(ControllingForm);
    if (!F)
        return;
    const TRuntimeTexts T = RuntimeTexts();
    F->SetLabel(QStringLiteral("Label9"), T.FullUnit);
    F->SetLabel(QStringLiteral("Label10"), T.RemainingUnit);
    F->SetLabel(QStringLiteral("Label3"), T.TotalCurrent);
    F->SetLabel(QStringLiteral("Label4"), T.Full);
    F->SetLabel(QStringLiteral("Label7"), T.Remaining);
}

// --- the row ---

void TQK32767::SetCompWidth(int NewWidth)
{
    Width = NewWidth;
    Height = RowHeight;
    ValueRect = RowRect(ValueLeft, 0, Width - ValueRightGap, Height);
    UnitRect = RowRect(Width - UnitRightGap, 0, Width, Height);
}

void TQK32767::Paint(QPainter& P)
{
    EraseBackground(P);
    DrawSelectionMark(P, MarkRect);

    P.setBrush(ColorFromTColor(clBtnFace));
    DrawEdge(P, ValueRect, BDR_SUNKENOUTER, BF_MIDDLE | BF_RECT);
    const QRect V = ShrinkRect(ValueRect, 1);
    FillRectColor(P, V, clWhite);
    P.setFont(ValueRowFont());
    P.setPen(ColorFromTColor(clWindowText));
    const int W = QFontMetrics(P.font()).horizontalAdvance(Voltage);
    // QRect::right() is the last pixel inside, hence the + 1 before the text width and the gap are
    // taken off to right-align the voltage.
    TextOutAt(P, V.right() + 1 - W - ValueTextRightGap, ValueTextTop, Voltage, V);

    const QRect U = ShrinkRect(UnitRect, 1);
    P.setFont(SmallRowFont());
    TextOutAt(P, U.left() + TextDx, TextDy, CompUnit, U);

    DrawNameButton(P, NameRect);
}

void TQK32767::DrawNameButton(QPainter& P, const QRect& Rect)
{
    DrawButtonFace(P, Rect, Hovered || Pressed, Pressed, BF_MIDDLE | BF_RECT);
    if (!AkkuVisible) {
        DrawNameText(P, ShrinkRect(Rect, 1), CompName, clWindowText);
        return;
    }
    P.drawImage(Rect.left() + SymbolDx, Rect.top() + SymbolDy, FSymbol);
    for (int I = 0; I < AkkuValue; ++I)
        FillRectColor(P,
                      RowRect(Rect.left() + BarDx + I * BarPitch, Rect.top() + BarDy,
                              Rect.left() + BarDx + I * BarPitch + BarWidth, Rect.top() + BarDy + BarHeight),
                      clBlack);
}

void TQK32767::NameButtonDown(const TQKMouseEvent& E)
{
    if (E.Button != Qt::LeftButton || !Enabled || Device.Busy() || !Device.ControllingMode() ||
        !AkkuVisible || !PointOnRect(NameRect, E.Pos))
        return;
    Pressed = true;
    Repaint();
    NameButtonClick();
}

void TQK32767::MouseUp(const TQKMouseEvent& E)
{
    if (E.Button != Qt::LeftButton)
        return;
    // Cleared wherever the left button is released and whatever the mode, so the box does not stay
    // pressed when controlling mode ends in between.
    Pressed = false;
    Repaint();
}

void TQK32767::MouseEnter()
{
    if (!Device.ControllingMode() || !AkkuVisible)
        return;
    Hovered = true;
    Repaint();
}

void TQK32767::MouseLeave()
{
    Hovered = false;
    Repaint();
}
