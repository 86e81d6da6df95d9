/*
 * Turns a water-sampler or injection-sampler record into display texts, each filed under the
 * object name of the label that shows it. The Detail functions decode the record's mode and flag
 * bits, format its times and depths, and finish with the o.k. or failure message; the Captions
 * functions supply the matching captions. Nothing is stored between calls, so a result depends on
 * the arguments alone. The label names are the only link to the dialogs and must be spelt the same
 * on both sides.
 */
#include "protocols/QKProtocolDetail.h"

#include "core/QKUnits.h"

namespace {

using namespace QKProtocolDetail;

// Marks a value that does not apply to the record's programme, as distinct from an empty text.
const QString Dash = QStringLiteral("-");

QString Time(TDateTime T)
{
    // Minutes are written nn because mm is the month, as in the date of Detail156.
    return FormatDateTime(QStringLiteral("hh:nn:ss"), T);
}

// Depths and pressures of the water sampler in the record's unit.
QString Depth(double D, quint8 Mode)
{
    // The record's own mode bit picks the unit: with mode 0x88 the dbar value is converted to
    // metres, with 0x08 it is printed as stored.
    return FormatFloatDot(QStringLiteral("0.00"), (Mode & ModeMetres) ? D * MetresPerDbar : D);
}

QString Pressure156(double P)
{
    // Injection-sampler pressures have no unit switch and one decimal, so they bypass Depth.
    return FormatFloatDot(QStringLiteral("0.0"), P);
}

QString Lang(bool German, const char* G, const char* E)
{
    return QString::fromUtf8(German ? G : E);
}

// Bit is a mask tested with &, not a bit index.
struct TFlagText
{
    quint8 Bit;
    const char* German;
    const char* English;
};

const TFlagText VMax{0x02, "v_max \u00FCberschritten", "v_max exceeded"};
const TFlagText EndDepthMissing{0x04, "Endtiefe fehlt", "end pressure missing"};
const TFlagText Battery{0x08, "Akku leer", "battery discharged"};
const TFlagText EndTimeMissing{0x10, "Endzeit Fehlt", "end time missing"};

QString OperationOk(bool German)
{
    return Lang(German, "Einsatz o.k.", "operation o.k.");
}

// The texts of the set bits, each after a blank; empty when none is set.
template <size_t N> QString FlagTexts(quint8 Flags, const TFlagText (&Texts)[N], bool German)
{
    // The table order, not the bit order, decides the order of the texts. Flags 0x0A with the list
    // of Detail155 give " v_max exceeded battery discharged" in English, leading blank included.
    QString S;
    for (const TFlagText& T : Texts)
        if (Flags & T.Bit)
            S += ' ' + Lang(German, T.German, T.English);
    return S;
}

// The single message label of 155 and 156: red failures or a green o.k.
TQKDetailLabel MessageLabel(const QString& Failures, const QString& Ok)
{
    // Only bits with an entry in the caller's table make Failures non-empty; other set bits still
    // end in the green o.k. text.
    if (Failures.isEmpty())
        return {QStringLiteral("laMeldung1"), Ok, TDetailColour::Green};
    return {QStringLiteral("laMeldung1"), Failures, TDetailColour::Red};
}

QString Heading155(quint8 Mode, bool German)
{
    switch (ProgramKind(Mode)) {
    case 2:
        return Lang(German, "Zeitprogrammierung", "Time Programming");
    case 3:
        return Lang(German, "Punktprobe", "Spot Sample");
    default:
        return Lang(German, "Tiefenprogrammierung", "Depth Programming");
    }
}

QString UnitText(bool Metres)
{
    // Closes the caption with its colon, so the texts put before it end in a blank and have no
    // colon of their own.
    return Metres ? QStringLiteral("[m]:") : QStringLiteral("[dbar]:");
}

} // namespace

QString TQKProtocolDetail::Text(const QString& Name) const
{
    // The first match wins, so names have to be unique within Labels. A listed label with an empty
    // text gives the same result as an unknown name.
    for (const TQKDetailLabel& L : Labels)
        if (L.Name == Name)
            return L.Text;
    return {};
}

TDetailColour TQKProtocolDetail::Colour(const QString& Name) const
{
    for (const TQKDetailLabel& L : Labels)
        if (L.Name == Name)
            return L.Colour;
    return TDetailColour::Normal;
}

TQKProtocolDetail TQKProtocolDetail::Emptied() const
{
    // Works on a copy in which names, order and panels stay as they were; only texts and colours
    // are reset.
    TQKProtocolDetail E = *this;
    for (TQKDetailLabel& L : E.Labels) {
        L.Text.clear();
        L.Colour = TDetailColour::Normal;
    }
    return E;
}

quint8 QKProtocolDetail::ProgramKind(quint8 Mode)
{
    // The time bit is tested first and wins when both are set: 0x18 gives 2, 0x10 gives 3, and
    // 0x40, with neither bit, gives 1.
    if (Mode & ModeTime)
        return 2;
    if (Mode & ModeSpot)
        return 3;
    return 1;
}

bool QKProtocolDetail::IsGerman(quint8 Mode)
{
    return (Mode & ModeGerman) != 0;
}

// The language comes from the caller, while the unit of the depths follows the mode bit of the
// record.
TQKProtocolDetail QKProtocolDetail::Detail140(const P140Row& R, bool German)
{
    TQKProtocolDetail D;
    // The zero offset does not pass through Depth and is printed as stored, which is why
    // Captions140 fixes its caption at [m] for both units.
    D.Labels = {
        {QStringLiteral("laStartT"), Time(R.StartTime)},
        {QStringLiteral("laEndT"), Time(R.EndTime)},
        {QStringLiteral("laAirP"), Depth(R.AirPressure, R.Mode)},
        {QStringLiteral("laZeroP"), FormatFloatDot(QStringLiteral("0.00"), R.ZeroOffset)},
        {QStringLiteral("laStartD"), Depth(R.StartDepth, R.Mode)},
        {QStringLiteral("laEndD"), Depth(R.EndDepth, R.Mode)},
        {QStringLiteral("laMaxD"), Depth(R.MaxDepth, R.Mode)},
    };
    // An unset bit yields an empty text instead of dropping the label, so both branches below list
    // the same three names.
    auto Flag = [&](const TFlagText& T) {
        return (R.Flags & T.Bit) ? Lang(German, T.German, T.English) : QString();
    };
    // Compares the whole byte, so a bit without a text here also suppresses the o.k.: Flags 0x10
    // leaves all three messages empty.
    if (R.Flags == 0) {
        D.Labels << TQKDetailLabel{QStringLiteral("laMeldung1"), {}}
                 << TQKDetailLabel{QStringLiteral("laMeldung2"), OperationOk(German), TDetailColour::Green}
                 << TQKDetailLabel{QStringLiteral("laMeldung3"), {}};
    } else {
        D.Labels << TQKDetailLabel{QStringLiteral("laMeldung1"), Flag(VMax)}
                 << TQKDetailLabel{QStringLiteral("laMeldung2"), Flag(EndDepthMissing), TDetailColour::Red}
                 << TQKDetailLabel{QStringLiteral("laMeldung3"), Flag(Battery)};
    }
    return D;
}

TQKProtocolDetail QKProtocolDetail::Detail155(const P155Row& R, bool German)
{
    // Kind 3 sets neither bool below, so a spot sample, for example mode 0x10, shows a dash for
    // all four nominal values and keeps the actual ones.
    const quint8 Kind = ProgramKind(R.Mode);
    const bool DepthProgram = Kind == 1, TimeProgram = Kind == 2;
    TQKProtocolDetail D;
    D.Labels = {
        {QStringLiteral("laUeberschr"), Heading155(R.Mode, German)},
        {QStringLiteral("laProgStartT"), Time(R.StartTime)},
        {QStringLiteral("laProgEndT"), Time(R.EndTime)},
        {QStringLiteral("laAirP"), Depth(R.AirPressure, R.Mode)},
        {QStringLiteral("laZeroP"), FormatFloatDot(QStringLiteral("0.00"), R.ZeroOffset)},
        {QStringLiteral("laMaxD"), Depth(R.MaxDepth, R.Mode)},
        {QStringLiteral("laStartD_S"), DepthProgram ? Depth(R.StartDepth, R.Mode) : Dash},
        {QStringLiteral("laEndD_S"), DepthProgram ? Depth(R.EndDepth, R.Mode) : Dash},
        {QStringLiteral("laStartD_I"), Depth(R.StartDepthActual, R.Mode)},
        {QStringLiteral("laEndD_I"), Depth(R.EndDepthActual, R.Mode)},
        {QStringLiteral("laStartT_S"), TimeProgram ? Time(R.StartTimeNominal) : Dash},
        {QStringLiteral("laRunT_S"), TimeProgram ? Time(R.RuntimeNominal) : Dash},
        {QStringLiteral("laStartT_I"), Time(R.StartTimeActual)},
        {QStringLiteral("laRunT_I"), Time(R.RuntimeActual)},
        {QStringLiteral("laFilling"), FormatFloatDot(QStringLiteral("0"), R.Filling)},
    };
    // This order is the order of the texts in the message.
    const TFlagText Texts[] = {VMax, EndDepthMissing, Battery, EndTimeMissing};
    D.Labels << MessageLabel(FlagTexts(R.Flags, Texts, German), OperationOk(German));
    return D;
}

// Mode 0x0A with State 0 is an early flushing time programme: masked with 0x2A it stays 0x0A, so
// the nominal flushing start is shown. Mode 0x2A adds the no-flushing bit, the comparison fails,
// and the actual flushing values turn into dashes too.
TQKProtocolDetail QKProtocolDetail::Detail156(const P156Row& R)
{
    const bool NoFlushing = R.Mode & ModeNoFlushing;
    // An external start replaces the nominal injection pressure, injection time and flushing start
    // with dashes.
    const bool External = R.State & StateExternal;
    auto Flushing = [NoFlushing](const QString& S) { return NoFlushing ? Dash : S; };
    // The nominal flushing start exists for an early flushing cycle of a time programme.
    const bool NominalFlushStart =
        (R.Mode & (ModeEarlyFlushing | ModeTime156 | ModeNoFlushing)) == (ModeEarlyFlushing | ModeTime156) &&
        !External;
    // Motion is tested before time here, the reverse of ProgramKind: 0x18 gives the motion
    // heading.
    QString Heading = QStringLiteral("Depth Programming");
    if (R.Mode & ModeMotion156)
        Heading = QStringLiteral("Motion Dependent Sample");
    else if (R.Mode & ModeTime156)
        Heading = QStringLiteral("Time Programming");
    // The no-flushing bit outranks the volume bit, so mode 0x60 reads "No Flushing Cycle".
    QString FlushingMode = QStringLiteral("Flushing Cycle with Double Volume");
    if (NoFlushing)
        FlushingMode = QStringLiteral("No Flushing Cycle");
    else if (R.Mode & ModeSingleVolume)
        FlushingMode = QStringLiteral("Flushing Cycle with Single Volume");

    TQKProtocolDetail D;
    // laStartPFl_S, laEndPFl_S and laEndTFl_S stay empty whatever the record holds.
    D.Labels = {
        {QStringLiteral("laUeberschr"), Heading},
        {QStringLiteral("laDateOfOperation"), FormatDateTime(QStringLiteral("mm-dd-yyyy"), R.Date)},
        {QStringLiteral("laProgStartT"), Time(R.ProgStart)},
        {QStringLiteral("laProgEndT"), Time(R.ProgEnd)},
        {QStringLiteral("laInjectionRatio"), FormatFloatDot(QStringLiteral("0.0"), R.InjectionRatio)},
        {QStringLiteral("laStartPFl_S"), {}},
        {QStringLiteral("laStartPFl_I"), Flushing(Pressure156(R.FlushStartPressure))},
        {QStringLiteral("laStartTFl_S"), NominalFlushStart ? Time(R.FlushStartTimeNominal) : Dash},
        {QStringLiteral("laStartTFl_I"), Flushing(Time(R.FlushStartTimeActual))},
        {QStringLiteral("laEndPFl_S"), {}},
        {QStringLiteral("laEndPFl_I"), Flushing(Pressure156(R.FlushEndPressure))},
        {QStringLiteral("laEndTFl_S"), {}},
        {QStringLiteral("laEndTFl_I"), Flushing(Time(R.FlushEndTime))},
        {QStringLiteral("laPIn_S"),
         (R.Mode & ModeDepth156) && !External ? Pressure156(R.InjectionPressureNominal) : Dash},
        {QStringLiteral("laPIn_I"), Pressure156(R.InjectionPressureActual)},
        {QStringLiteral("laTIn_S"),
         (R.Mode & ModeTime156) && !External ? Time(R.InjectionTimeNominal) : Dash},
        {QStringLiteral("laTIn_I"), Time(R.InjectionTimeActual)},
        {QStringLiteral("laMaxD"), Pressure156(R.MaxPressure)},
        {QStringLiteral("laFlushingMode"), FlushingMode},
        {QStringLiteral("laEarlyFlushing"), (R.Mode & ModeEarlyFlushing)
                                                ? QStringLiteral("Early Flushing Cycle")
                                                : QStringLiteral("No Early Flushing Cycle")},
    };
    // The German texts can be empty because FlagTexts is called with German false. StateExternal
    // is not a failure, so State 0x01 alone still gives the o.k. message.
    const TFlagText Failures[] = {{0x04, "", "operation failed"},
                                  {0x08, "", "battery discharged"},
                                  {0x10, "", "sampler manually deactivated"}};
    D.Labels << MessageLabel(FlagTexts(R.State, Failures, false), QStringLiteral("operation o.k."));
    // The visibility of paEarlyFlushing hangs on the no-flushing bit; whether the cycle is early
    // is told by the text of laEarlyFlushing.
    D.Panels = {{QStringLiteral("paEarlyFlushing"), !NoFlushing}, {QStringLiteral("paExternal"), External}};
    return D;
}

QList<TQKDetailLabel> QKProtocolDetail::Captions140(bool German, bool Metres)
{
    // Metres comes from the caller, whereas Depth reads the record's mode; the two must agree or a
    // value stands beside the wrong unit.
    const QString U = UnitText(Metres);
    return {
        {QStringLiteral("caStartT"), Lang(German, "Startzeit:", "Start Time:")},
        {QStringLiteral("caAirP"), Lang(German, "Luftdruck ", "Air Pressure ") + U},
        {QStringLiteral("caZeroP"), Lang(German, "Nullpunkt [m]:", "Zero Offset [m]:")},
        {QStringLiteral("caStartD"), Lang(German, "Starttiefe ", "Start Depth ") + U},
        {QStringLiteral("caEndD"), Lang(German, "Endtiefe ", "End Depth ") + U},
        {QStringLiteral("caEndT"), Lang(German, "Endzeit:", "End Time:")},
        {QStringLiteral("caMaxD"), Lang(German, "Maximaltiefe ", "Maximum Depth ") + U},
    };
}

QList<TQKDetailLabel> QKProtocolDetail::Captions155(bool German, bool Metres, quint8 Mode)
{
    QList<TQKDetailLabel> C = Captions140(German, Metres);
    // The 155 captions have caProgEndT for the end time, so the caEndT taken over from the 140
    // list is removed.
    C.removeIf([](const TQKDetailLabel& L) { return L.Name == u"caEndT"; });
    // Mode is needed for this entry alone. The heading is also among the labels of Detail155, and
    // both build it with Heading155.
    C << TQKDetailLabel{QStringLiteral("laUeberschr"), Heading155(Mode, German)}
      << TQKDetailLabel{QStringLiteral("caSoll"), Lang(German, "Soll", "nominal")}
      << TQKDetailLabel{QStringLiteral("caIst"), Lang(German, "Ist", "actual")}
      << TQKDetailLabel{QStringLiteral("caProgStartT"), Lang(German, "Programmstart:", "Program Start:")}
      << TQKDetailLabel{QStringLiteral("caRunT"), Lang(German, "Laufzeit:", "Runtime:")}
      << TQKDetailLabel{QStringLiteral("caFilling"), Lang(German, "F\u00FCllstand [%]:", "Filling [%]:")}
      << TQKDetailLabel{QStringLiteral("caProgEndT"), Lang(German, "Programmende:", "Program End:")};
    return C;
}
