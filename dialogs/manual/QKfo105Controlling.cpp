/*
 * Treats the instrument's clock as an offset from the computer's, so a one-second timer can show
 * both times without sending a command. "Set" takes either the computer's time or the date and
 * time entered, sends it through SetUnitTime, and derives a new offset from the time in the reply.
 * The two radio buttons choose the source, and an entered time must pass CheckForTime, which also
 * stores it in OtherTime, before it is used.
 */
#include "manual/QKfo105Controlling.h"

#include "base/QKCommandGuard.h"
#include "base/QKFieldLegend.h"
#include "comp/QKCommandCodes.h"
#include "controlling/QKClock105.h"
#include "controls/QKDatePicker.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <cmath>

namespace {
const QString ClockFormat = QStringLiteral("mm\"-\"dd\"-\"yyyy      hh : nn : ss");
// A TDateTime counts in days, so one second is 1/86400 of a day.
constexpr TDateTime OneSecond = 1.0 / 86400.0;
constexpr int ReplyTimePos = ReplyArgPos;
constexpr int ClockReplySize = ReplyTimePos + 6;

// A two-digit field of the time as the edit shows it; -1 unless both places
// hold a digit (a blank left or deleted is no time).
int Field(const QString& Text, int Pos)
{
    const QString F = Text.mid(Pos, 2);
    const auto Digit = [](QChar C) { return C >= QLatin1Char('0') && C <= QLatin1Char('9'); };
    if (F.size() != 2 || !Digit(F[0]) || !Digit(F[1]))
        return -1;
    return F.toInt();
}
} // namespace

// The part after the semicolon makes an unfilled place show as "_", which Field rejects.
const QString TQKfo105Controlling::TimeMask = QStringLiteral("99 : 99 : 99;_");

TQKfo105Controlling::TQKfo105Controlling(TQK105& AComp) : TQKfoControlling(AComp, false), QK105(&AComp)
{
    SetHelpText(QStringLiteral("REAL TIME CLOCK"));
    AddValueLabel(QStringLiteral("laRaw1"), QStringLiteral("Unit Time"))->setFixedWidth(ValueLabelWidth + 60);
    QLabel* PcTime = AddValueLabel(QStringLiteral("laRaw2"), QStringLiteral("PC Time"));
    PcTime->setFixedWidth(ValueLabelWidth + 60);
    LeftLayout()->addWidget(
        new TQKFieldLegend(QStringLiteral("    M     D      Y               H       M      S"),
                           FormatDateTime(ClockFormat, 0), *PcTime, paLeft));

    auto* Grid = new QGridLayout;
    RadioButton1 = new QRadioButton(QStringLiteral("PC Time"), paLeft);
    RadioButton1->setObjectName(QStringLiteral("RadioButton1"));
    RadioButton2 = new QRadioButton(QStringLiteral("Other Time"), paLeft);
    RadioButton2->setObjectName(QStringLiteral("RadioButton2"));
    dpDate = new TQKDatePicker(paLeft);
    dpDate->setObjectName(QStringLiteral("dpDate"));
    dpDate->SetFormat(QStringLiteral("MM-dd-yyyy"));
    edTime = new QLineEdit(paLeft);
    edTime->setObjectName(QStringLiteral("edTime"));
    edTime->setInputMask(TimeMask);
    Grid->addWidget(RadioButton1, 0, 0);
    Grid->addWidget(RadioButton2, 1, 0);
    Grid->addWidget(dpDate, 1, 1);
    Grid->addWidget(edTime, 1, 2);
    LeftLayout()->addLayout(Grid);
    buSet = AddButton(QStringLiteral("buSet"), QStringLiteral("Set"));
    LeftLayout()->addStretch(1);

    AktualisiereDateTime();
    edTime->setText(FormatDateTime(QStringLiteral("hh : nn : ss"), TQK105::Now()));
    dpDate->SetDateAndLimits(std::floor(TQK105::Now()), EncodeDate(2000, 1, 1), EncodeDate(2099, 12, 31));
    connect(RadioButton1, &QRadioButton::clicked, this, [this] { RadioButton1Click(); });
    connect(RadioButton2, &QRadioButton::clicked, this, [this] { RadioButton2Click(); });
    connect(edTime, &QLineEdit::textEdited, this, [this] { edTimeChange(); });
    connect(buSet, &QPushButton::clicked, this, [this] { buSetClick(); });
    // setChecked does not emit clicked, so the handler is called by hand to bring the other button
    // and the enabled state into line.
    RadioButton1->setChecked(true);
    RadioButton1Click();
    SetUnitTimeColor(QK105->DeviceClockOffset() != 0);

    Timer1.setInterval(1000);
    connect(&Timer1, &QTimer::timeout, this, [this] { AktualisiereDateTime(); });
    Timer1.start();
}

void TQKfo105Controlling::AktualisiereDateTime()
{
    if (!Comp)
        return;
    const TDateTime Now = TQK105::Now();
    // The offset is computer time minus instrument time: at 12:00:30 here, an offset of 30 seconds
    // shows the unit at 12:00:00. Without a connection the label is emptied.
    SetLabel(QStringLiteral("laRaw1"),
             DeviceConnected() ? FormatDateTime(ClockFormat, Now - QK105->DeviceClockOffset()) : QString());
    SetLabel(QStringLiteral("laRaw2"), FormatDateTime(ClockFormat, Now));
}

void TQKfo105Controlling::SetUnitTimeColor(bool Red)
{
    if (auto* L = findChild<QLabel*>(QStringLiteral("laRaw1"))) {
        QPalette P = L->palette();
        P.setColor(QPalette::WindowText, Red ? Qt::red : Qt::black);
        L->setPalette(P);
    }
}

void TQKfo105Controlling::EnableCommandControls(bool Enable)
{
    // Remembered for edTimeChange, which passes it back to BuEnabled, so that typing re-evaluates
    // "Set" without changing whether commands are allowed.
    FEnabled = Enable;
    const bool On = Enable && DeviceConnected();
    for (QWidget* W : std::initializer_list<QWidget*>{dpDate, edTime, RadioButton1, RadioButton2})
        W->setEnabled(On);
    // An invalid typed time holds back only "Set": the time stays editable.
    buSet->setEnabled(On && (RadioButton1->isChecked() || CheckForTime(edTime->displayText())));
}

void TQKfo105Controlling::RadioButton1Click()
{
    RadioButton2->setChecked(!RadioButton1->isChecked());
    BuEnabled(true);
}

void TQKfo105Controlling::RadioButton2Click()
{
    RadioButton1->setChecked(!RadioButton2->isChecked());
    BuEnabled(true);
}

void TQKfo105Controlling::edTimeChange()
{
    RadioButton2->setChecked(true);
    BuEnabled(FEnabled);
}

bool TQKfo105Controlling::CheckForTime(const QString& Text)
{
    // Needs the displayed text with its blanks: in "12 : 34 : 56" the fields start at 0, 5 and 10,
    // and stripped blanks would shift them.
    const int H = Field(Text, 0), N = Field(Text, 5), S = Field(Text, 10);
    // The lower bounds catch the -1 that Field returns for an incomplete place. On failure
    // OtherTime keeps its former value.
    if (!(H >= 0 && H <= 23 && N >= 0 && N <= 59 && S >= 0 && S <= 59))
        return false;
    OtherTime = EncodeTime(H, N, S, 0);
    return true;
}

void TQKfo105Controlling::buSetClick()
{
    if (!Comp || !DeviceConnected())
        return;
    // For an entered time, CheckForTime fills OtherTime just before it is added to the whole day:
    // "06 : 00 : 00" adds 0.25.
    if (RadioButton1->isChecked())
        SetUnitTime(TQK105::Now());
    else if (CheckForTime(edTime->displayText()))
        SetUnitTime(std::floor(dpDate->Date()) + OtherTime);
}

void TQKfo105Controlling::SetUnitTime(TDateTime Time)
{
    bool Set = false;
    {
        TQKCommandGuard Guard(*this);
        // A result other than 1 or a short reply leaves the offset, the colour and Set as they
        // were.
        if (SendCommand(QK105->CommandPayload(cmdSetClock, DateTimeToBcd7(Time))) == 1 &&
            LastReply().size() >= ClockReplySize) {
            TDateTime Offset = TQK105::Now() - Bcd7ToDateTime(LastReply(), ReplyTimePos);
            // Less than a second counts as equal: a gap of 0.4 seconds is stored as 0 and shown
            // black, while one of 2 seconds is kept and shown red.
            if (std::fabs(Offset) < OneSecond)
                Offset = 0;
            QK105->SetDeviceClockOffset(Offset);
            SetUnitTimeColor(Offset != 0);
            Set = true;
        }
    }
    AktualisiereDateTime();
    // Notified outside the guard's scope, with Comp tested again after the command.
    if (Set && Comp)
        Comp->NotifyConfigurationChanged();
}
