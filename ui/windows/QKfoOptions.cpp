/*
 * Edits the display and alarm settings of one channel, which reach the caller through callbacks in
 * two groups. Colour, line, value window, decimals and averaging on/off fire as soon as they are
 * changed, so their effect can be seen while the dialog is open. Alarms, axis limits and the
 * averaging range wait in their edits until OkClicked() checks them and fires those that differ
 * from FInitial. Rejecting the dialog fires the live group once more with the values from
 * FInitial.
 */
#include "windows/QKfoOptions.h"

#include "controls/QKColorSelect.h"
#include "controls/QKColorSpectrum.h"
#include "core/QKChannelFormats.h"
#include "edits/QKDoubleEdit.h"
#include "windows/QKWindowFrame.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

namespace {

constexpr int ColorStripWidth = 10;

// A callback that is not set is skipped, so the caller can supply just those it needs.
template <class F, class... A> void Fire(const F& Callback, A... Args)
{
    if (Callback)
        Callback(Args...);
}

QGroupBox* Group(const QString& Title, QWidget* Parent)
{
    auto* G = new QGroupBox(Title, Parent);
    new QGridLayout(G);
    return G;
}

// The unchecked cast relies on the box coming from Group(), which gives it a QGridLayout.
QGridLayout* Grid(QGroupBox* G)
{
    return static_cast<QGridLayout*>(G->layout());
}

} // namespace

TQKfoOptions::TQKfoOptions(const TQKOptionsValues& Values, const TQKOptionsCallbacks& Callbacks,
                           QWidget* Owner)
    : QDialog(Owner, Qt::Tool), FInitial(Values), FCallbacks(Callbacks)
{
    setObjectName(QStringLiteral("foOptions"));
    // Has to come before BuildControls(), which hands the address of FSpectrum to the colour
    // control.
    FSpectrum = BuildColorSpectrum();
    BuildControls();
    resize(ClientWidth, ClientHeight);

    // Clamped once for both uses: the combo box lists 0, 1, 2 and so on, so the index is itself
    // the number of decimals.
    const int Decimals = ClampDecimals(Values.Decimals);
    cbNachkommaStellen->setCurrentIndex(Decimals);
    SetEditFormats(Decimals);
    cbLineVisible->setChecked(Values.LineVisible);
    cbInverted->setChecked(Values.LineInverted);
    cbVWVisible->setChecked(Values.ValueWindowExists);
    // The list starts at 1, so index and width differ by one: width 3 selects index 2, and a width
    // of 0 is shown as 1. The connection below adds the one again.
    cbPenWidth->setCurrentIndex(std::clamp(Values.PenWidth, 1, MaxPenWidth) - 1);
    cbDoAlarmMax->setChecked(Values.DoAlarmHigh);
    cbDoAlarmMin->setChecked(Values.DoAlarmLow);
    edAlarmMax->SetAsDouble(Values.AlarmHigh);
    edAlarmMin->SetAsDouble(Values.AlarmLow);
    // Checked for filter 1 only; another number shows as off, yet RestoreLiveSettings() still
    // hands back the number the dialog was opened with.
    cbFilter1OnOff->setChecked(Values.FilterNo == 1);
    edFilter1Range->SetAsDouble(Values.Filter1Range);
    edYMax->SetAsDouble(Values.YAxisMax);
    edYMin->SetAsDouble(Values.YAxisMin);
    QKColorSelect1->SetSelectedColor(ColorFromTColor(Values.CompColor));
    SetColorStrip(Values.CompColor);

    // The live settings fire at once; the connections come after the values
    // are shown so that showing them fires nothing.
    QKColorSelect1->OnColorChanged = [this](const QColor& C) { ColorChanged(C); };
    // activated() and clicked() report actions of the user, not setCurrentIndex() or setChecked().
    // Code that changes a control itself must therefore call the handler, as
    // SetDecimalsToDefault() does.
    connect(cbPenWidth, &QComboBox::activated, this, [this](int I) { Fire(FCallbacks.PenWidth, I + 1); });
    connect(cbLineVisible, &QCheckBox::clicked, this, [this](bool On) { Fire(FCallbacks.LineVisible, On); });
    connect(cbInverted, &QCheckBox::clicked, this, [this](bool On) { Fire(FCallbacks.LineInverted, On); });
    // The callback runs first, then the dialog is brought to the front again, in case a window
    // shown by the callback covers it or takes the focus.
    connect(cbVWVisible, &QCheckBox::clicked, this, [this](bool On) {
        Fire(FCallbacks.ValueWindow, On);
        raise();
        activateWindow();
    });
    connect(cbFilter1OnOff, &QCheckBox::clicked, this,
            [this](bool On) { Fire(FCallbacks.FilterNo, On ? 1 : 0); });
    connect(cbNachkommaStellen, &QComboBox::activated, this, &TQKfoOptions::DecimalsChanged);
    connect(edYMax, &TQKDoubleEdit::OnExit, this, &TQKfoOptions::YMaxExit);
    connect(edYMin, &TQKDoubleEdit::OnExit, this, &TQKfoOptions::YMinExit);
    connect(edFilter1Range, &TQKDoubleEdit::OnExit, this, &TQKfoOptions::FilterRangeExit);
    // rejected() covers "Cancel" and Escape; accept() does not emit it, so OK keeps the live
    // changes.
    connect(this, &QDialog::rejected, this, &TQKfoOptions::RestoreLiveSettings);
}

void TQKfoOptions::Exec()
{
    TQKWindowFrame::Of(*this).CentreOnScreen();
    exec();
}

// Creates the controls and connects just the push buttons. The values and the other connections
// follow in the constructor, which needs the controls to exist.
void TQKfoOptions::BuildControls()
{
    auto* Outer = new QHBoxLayout(this);
    Outer->setContentsMargins(0, 0, 6, 6);
    paGraphColor = new QFrame(this);
    paGraphColor->setObjectName(QStringLiteral("paGraphColor"));
    paGraphColor->setFixedWidth(ColorStripWidth);
    paGraphColor->setAutoFillBackground(true);
    Outer->addWidget(paGraphColor);
    auto* Main = new QVBoxLayout;
    Outer->addLayout(Main, 1);
    const QString Unit = FInitial.CompUnit;

    QGroupBox* Color = Group(QStringLiteral(" Color "), this);
    QKColorSelect1 = new TQKColorSelect(Color);
    // The control is given a pointer to the member, not a spectrum of its own.
    QKColorSelect1->SetSpectrum(&FSpectrum);
    Grid(Color)->addWidget(QKColorSelect1, 0, 0, 3, 1);
    cbLineVisible = new QCheckBox(QStringLiteral("line is Visible"), Color);
    cbInverted = new QCheckBox(QStringLiteral("line is Inverted"), Color);
    cbVWVisible = new QCheckBox(QStringLiteral("Valuewindow is Visible"), Color);
    Grid(Color)->addWidget(cbLineVisible, 0, 1);
    Grid(Color)->addWidget(cbInverted, 1, 1);
    Grid(Color)->addWidget(cbVWVisible, 2, 1);
    Main->addWidget(Color);

    QGroupBox* Line = Group(QStringLiteral(" Linewidth "), this);
    cbPenWidth = new QComboBox(Line);
    for (int I = 1; I <= MaxPenWidth; ++I)
        cbPenWidth->addItem(QString::number(I));
    Grid(Line)->addWidget(cbPenWidth, 0, 0);
    Main->addWidget(Line);

    QGroupBox* Warnings = Group(QStringLiteral(" Warnings "), this);
    cbDoAlarmMax = new QCheckBox(QStringLiteral("high value exception at"), Warnings);
    edAlarmMax = new TQKDoubleEdit(Warnings);
    cbDoAlarmMin = new QCheckBox(QStringLiteral(" low value exception at"), Warnings);
    edAlarmMin = new TQKDoubleEdit(Warnings);
    Grid(Warnings)->addWidget(cbDoAlarmMax, 0, 0);
    Grid(Warnings)->addWidget(edAlarmMax, 0, 1);
    Grid(Warnings)->addWidget(new QLabel(Unit, Warnings), 0, 2);
    Grid(Warnings)->addWidget(cbDoAlarmMin, 1, 0);
    Grid(Warnings)->addWidget(edAlarmMin, 1, 1);
    Grid(Warnings)->addWidget(new QLabel(Unit, Warnings), 1, 2);
    Main->addWidget(Warnings);

    QGroupBox* Averaging = Group(QStringLiteral(" Averaging "), this);
    cbFilter1OnOff = new QCheckBox(QStringLiteral("on / off"), Averaging);
    edFilter1Range = new TQKDoubleEdit(Averaging);
    // A count of data sets is shown without decimals, which is why SetEditFormats() leaves this
    // edit out.
    edFilter1Range->SetFormat(QStringLiteral("#0"));
    Grid(Averaging)->addWidget(cbFilter1OnOff, 0, 0);
    Grid(Averaging)->addWidget(new QLabel(QStringLiteral("number of data sets"), Averaging), 0, 1);
    Grid(Averaging)->addWidget(edFilter1Range, 0, 2);
    Main->addWidget(Averaging);

    QGroupBox* YAxis = Group(QStringLiteral(" Y-Axis "), this);
    edYMax = new TQKDoubleEdit(YAxis);
    edYMin = new TQKDoubleEdit(YAxis);
    auto* YDefault = new QPushButton(QStringLiteral("Set to defaults"), YAxis);
    Grid(YAxis)->addWidget(new QLabel(QStringLiteral("Max"), YAxis), 0, 0);
    Grid(YAxis)->addWidget(edYMax, 0, 1);
    Grid(YAxis)->addWidget(new QLabel(Unit, YAxis), 0, 2);
    Grid(YAxis)->addWidget(new QLabel(QStringLiteral("Min"), YAxis), 1, 0);
    Grid(YAxis)->addWidget(edYMin, 1, 1);
    Grid(YAxis)->addWidget(new QLabel(Unit, YAxis), 1, 2);
    Grid(YAxis)->addWidget(YDefault, 0, 3);
    connect(YDefault, &QPushButton::clicked, this, &TQKfoOptions::SetYAxisToDefault);
    Main->addWidget(YAxis);

    QGroupBox* Format = Group(QStringLiteral(" Valueformat "), this);
    cbNachkommaStellen = new QComboBox(Format);
    for (int I = 0; I < DecimalsCount; ++I)
        cbNachkommaStellen->addItem(QString::number(I));
    auto* FormatDefault = new QPushButton(QStringLiteral("Set to defaults"), Format);
    Grid(Format)->addWidget(new QLabel(QStringLiteral("decimal places"), Format), 0, 0);
    Grid(Format)->addWidget(cbNachkommaStellen, 0, 1);
    Grid(Format)->addWidget(FormatDefault, 0, 2);
    connect(FormatDefault, &QPushButton::clicked, this, &TQKfoOptions::SetDecimalsToDefault);
    Main->addWidget(Format);

    auto* Buttons = new QDialogButtonBox(this);
    QPushButton* Ok = Buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    Buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    Ok->setDefault(true);
    connect(Buttons, &QDialogButtonBox::accepted, this, &TQKfoOptions::OkClicked);
    connect(Buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    Main->addWidget(Buttons);
}

void TQKfoOptions::SetColorStrip(TColor Color)
{
    QPalette P = paGraphColor->palette();
    P.setColor(QPalette::Window, ColorFromTColor(Color));
    paGraphColor->setPalette(P);
}

// Applies to the four edits that hold channel values, so alarms and axis limits show the same
// number of decimals as the channel.
void TQKfoOptions::SetEditFormats(int Decimals)
{
    const QString F = DecimalFormat(Decimals);
    for (TQKDoubleEdit* E : {edAlarmMax, edAlarmMin, edYMax, edYMin})
        E->SetFormat(F);
}

// The strip follows the colour control at once, then the callback passes the same colour to the
// caller.
void TQKfoOptions::ColorChanged(const QColor& Color)
{
    const TColor C = static_cast<TColor>(ColorToTColor(Color, 0));
    SetColorStrip(C);
    Fire(FCallbacks.Color, C);
}

void TQKfoOptions::DecimalsChanged(int Index)
{
    SetEditFormats(Index);
    Fire(FCallbacks.Decimals, Index);
}

void TQKfoOptions::SetDecimalsToDefault()
{
    const int D = ClampDecimals(FInitial.DefaultDecimals);
    cbNachkommaStellen->setCurrentIndex(D);
    // Called by hand because setCurrentIndex() does not emit activated(); without it neither the
    // edit formats nor the caller would follow.
    DecimalsChanged(D);
}

// Fills the edits only. The new range reaches the caller with OK, and "Cancel" drops it.
void TQKfoOptions::SetYAxisToDefault()
{
    edYMax->SetAsDouble(FInitial.DefaultYMax);
    edYMin->SetAsDouble(FInitial.DefaultYMin);
}

// The edit just left is the one that gives way: with Min 5, a Max of 3 becomes 6. Equal limits
// pass here and are parted in OkClicked().
void TQKfoOptions::YMaxExit()
{
    if (edYMin->AsDouble() > edYMax->AsDouble())
        edYMax->SetAsDouble(edYMin->AsDouble() + 1);
}

// The mirror case: with Max 3, a Min of 5 becomes 2.
void TQKfoOptions::YMinExit()
{
    if (edYMax->AsDouble() < edYMin->AsDouble())
        edYMin->SetAsDouble(edYMax->AsDouble() - 1);
}

void TQKfoOptions::FilterRangeExit()
{
    // NaN-safe: anything that is not at least 2 becomes 2.
    if (!(edFilter1Range->AsDouble() >= MinFilterRange))
        edFilter1Range->SetAsDouble(MinFilterRange);
}

// Corrects first, then compares, so the callbacks get the corrected values. The negated test also
// catches equal limits and a Max that is NaN: Min 5 and Max 5 give Max 6.
void TQKfoOptions::OkClicked()
{
    // OK (or Enter in an edit) leaves no edit: the limits are checked here too.
    if (!(edYMax->AsDouble() > edYMin->AsDouble()))
        edYMax->SetAsDouble(edYMin->AsDouble() + 1);
    FilterRangeExit();
    // From here on a value is reported only if it differs from the one the dialog was opened with;
    // OK without a change in these fields fires nothing.
    if (cbDoAlarmMax->isChecked() != FInitial.DoAlarmHigh)
        Fire(FCallbacks.DoAlarmHigh, cbDoAlarmMax->isChecked());
    if (cbDoAlarmMin->isChecked() != FInitial.DoAlarmLow)
        Fire(FCallbacks.DoAlarmLow, cbDoAlarmMin->isChecked());
    if (edAlarmMax->AsDouble() != FInitial.AlarmHigh)
        Fire(FCallbacks.AlarmHigh, edAlarmMax->AsDouble());
    if (edAlarmMin->AsDouble() != FInitial.AlarmLow)
        Fire(FCallbacks.AlarmLow, edAlarmMin->AsDouble());
    // The callback takes both limits together, so a change of either sends the pair. If both
    // changed, the same pair is sent twice.
    if (edYMax->AsDouble() != FInitial.YAxisMax)
        Fire(FCallbacks.AxisRange, edYMin->AsDouble(), edYMax->AsDouble());
    if (edYMin->AsDouble() != FInitial.YAxisMin)
        Fire(FCallbacks.AxisRange, edYMin->AsDouble(), edYMax->AsDouble());
    // The range is reported as a whole number, cut off and not rounded: 7.9 counts as 7 and fires
    // nothing if it was 7 before. Infinity passes FilterRangeExit(), and converting it to int
    // would be undefined, hence the isfinite() test.
    const double Range = edFilter1Range->AsDouble();
    if (std::isfinite(Range) && int(Range) != FInitial.Filter1Range)
        Fire(FCallbacks.FilterRange, int(Range));
    accept();
}

// Fires all live settings, changed or not, as no record is kept of which were touched. The values
// come from FInitial and not from the controls, so one that was clamped for display goes back as
// it came.
void TQKfoOptions::RestoreLiveSettings()
{
    Fire(FCallbacks.Color, FInitial.CompColor);
    Fire(FCallbacks.LineVisible, FInitial.LineVisible);
    Fire(FCallbacks.ValueWindow, FInitial.ValueWindowExists);
    Fire(FCallbacks.LineInverted, FInitial.LineInverted);
    Fire(FCallbacks.PenWidth, FInitial.PenWidth);
    Fire(FCallbacks.Decimals, FInitial.Decimals);
    Fire(FCallbacks.FilterNo, FInitial.FilterNo);
}
