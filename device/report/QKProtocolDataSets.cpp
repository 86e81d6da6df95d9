// The fields of the protocol reports: fixed labels in German or English and
// the values of the record printed.

#include "report/QKdmPrint.h"

#include "report/QKReportDataSource.h"
#include "core/QKUnits.h"

namespace {

// Bits of the Flags byte of a 140 or 155 row, as ZovMessage tests them. ds156GetValue works with
// its own set of bits, so a change here does not reach that report.
constexpr quint8 MsgVMax = 0x02, MsgEndDepth = 0x04, MsgBattery = 0x08;

// One row of a label table. FindLabel compares Field with the requested name and returns the
// German or the English text, decoded as UTF-8.
struct TLabel
{
    const char* Field;
    const char* German;
    const char* English;
    // Has to agree with the texts: FindLabel fills in "%1" only when this is true, otherwise the
    // marker would be printed as it stands.
    bool WithUnit; // the depth unit follows the first word group
};

// Labels shared by both ZOV protocols; "%1" is the depth unit.
const TLabel ZovLabels[] = {
    {"Ueberschr", "ZOVANE-GERAET (ZOV)", "ZOVANE (ZOV)", false},
    // The maximum operational depth is printed in the record's unit, so the label carries it.
    {"MaxODBez", "Maximale Einsatztiefe %1", "Maximum Operational Depth %1", true},
    {"ProtBez", "EINSATZPROTOKOLL", "OPERATION PROTOCOL", false},
    {"DayBez", "Datum des Einsatzes", "Date of Operation", false},
    {"OperationBez", "Einsatz:", "Operation:", false},
    {"AirPBez", "Luftdruck %1 (Luftdruckkompensation)", "Air Pressure %1 (Air Pressure Compensation)", true},
    {"ZeroPBez", "Nullpunkt [m] (Abstand Sensor - Einla\u00DF)", "Zero Offset [m] (Distance Sensor - Inlet)",
     false},
    {"StartDBez", "Starttiefe %1 (Beginn der Probennahme)", "Start Depth %1 (Beginning of Sampling)", true},
    {"EndDBez", "Endtiefe %1 (Ende der Probennahme)", "End Depth %1 (End of Sampling)", true},
    {"MaxDBez", "Maximaltiefe %1 (Gr\u00F6\u00DFte erreichte Tiefe)",
     "Maximum Depth %1 (Greatest Depth during Operation)", true},
    {"MessBez", "Protokollmeldung:", "Protocol Message:", false},
    {"NameBez", "Probennahme durch:", "Operation carried out by:", false},
};

// Kept apart from Labels155 because StartTBez stands for the start of the program here, but for
// the beginning of sampling there.
const TLabel Labels140[] = {
    {"StartTBez", "Startzeit (Aktivieren des Programms)", "Start Time (Activation of Program)", false},
    {"EndTBez", "Endzeit (Deaktivieren des Programms)", "End Time (Deactivation of Program)", false},
};

// SollBez and IstBez are the words for the nominal and actual values, which ds155GetValue supplies
// under names ending in _S and _I.
const TLabel Labels155[] = {
    {"ProgStartTBez", "Startzeit (Aktivieren des Programms)", "Start Time (Activation of Program)", false},
    {"ProgEndTBez", "Endzeit (Deaktivieren des Programms)", "End Time (Deactivation of Program)", false},
    {"StartTBez", "Startzeit (Beginn der Probennahme)", "Start Time (Beginning of Sampling)", false},
    // Both languages name the format the run times are printed in.
    {"RunTBez", "Laufzeit [hh:mm:ss] (Dauer der Probennahme)", "Runtime [hh:mm:ss] (Runtime of Sampling)",
     false},
    {"FillingBez", "F\u00FCllstand [%]", "Filling [%]", false},
    {"SollBez", "Soll", "nominal", false},
    {"IstBez", "Ist", "actual", false},
};

// Takes the table by array reference, so N follows from the argument and an added label needs no
// count. Value is written only on a match, which lets the callers chain several lookups on the
// same variable.
template <size_t N>
bool FindLabel(const TLabel (&Table)[N], const QString& VarName, bool German, const QString& Unit,
               QString& Value)
{
    for (const TLabel& L : Table) {
        if (VarName != QLatin1String(L.Field))
            continue;
        const QString Text = QString::fromUtf8(German ? L.German : L.English);
        // arg runs only for texts with a place marker, since QString warns when it finds none.
        // With the unit "[m]", StartDBez becomes "Start Depth [m] (Beginning of Sampling)".
        Value = L.WithUnit ? Text.arg(Unit) : Text;
        return true;
    }
    return false;
}

// Depths and pressures in the record's unit.
QString DepthText(const TdmPrint& M, double D)
{
    // The stored number is in dbar and is converted only when the unit is exactly "[m]"; with
    // another unit string it is printed unconverted. Air pressure takes this path too, so it
    // follows the same unit as the depths.
    return FormatFloatDot(QStringLiteral("0.00"), M.DepthUnit == u"[m]" ? D * MetresPerDbar : D);
}

// Used for run times as well as for times of day. Minutes are written "nn" because "mm" means the
// month in these format strings.
QString Time(TDateTime T)
{
    return FormatDateTime(QStringLiteral("hh:nn:ss"), T);
}

QString ZovMessage(quint8 Flags, bool German)
{
    // Only a byte of zero counts as o.k. A byte that is not zero but has none of the three known
    // bits set ends in an empty text.
    if (Flags == 0)
        return German ? QStringLiteral("Einsatz o.k.") : QStringLiteral("operation o.k.");
    struct
    {
        quint8 Bit;
        const char* German;
        const char* English;
    } const Texts[] = {{MsgVMax, "v_max \u00FCberschritten", "v_max exceeded"},
                       {MsgEndDepth, "Endtiefe fehlt", "end pressure missing"},
                       {MsgBattery, "Akku leer", "battery discharged"}};
    // Collects the messages in table order, so several can appear together: Flags 0x0A has the
    // bits 0x02 and 0x08 and gives "v_max exceeded / battery discharged".
    QStringList Parts;
    for (const auto& T : Texts)
        if (Flags & T.Bit)
            Parts << QString::fromUtf8(German ? T.German : T.English);
    return Parts.join(QStringLiteral(" / "));
}

// Modes count from 1, so mode 1 picks Texts[0]. The range check keeps 0 and values above 3 from
// indexing outside the table and gives an empty text for them. The parameter type accepts only
// tables of exactly three texts.
QString SamplingModeText(quint8 Mode, const char* const (&Texts)[3])
{
    return Mode >= 1 && Mode <= 3 ? QString::fromUtf8(Texts[Mode - 1]) : QString();
}

// The fields both ZOV protocols print the same way.
bool ZovValue(const TdmPrint& M, const P140Row& R, float Volume, float MaxOD, const QString& VarName,
              QString& Value)
{
    // P155Row derives from P140Row, so both reports can pass their row as R. Volume and maximum
    // operational depth come as parameters because each report keeps its own pair.
    auto Depth = [&M](double D) { return DepthText(M, D); };
    static const QString Lines[] = {"Zeile1", "Zeile2", "Zeile3", "Zeile4", "Zeile5"};
    // Must keep the order of Lines, since the loop uses one index for the name and for the text it
    // returns.
    const QString* Texts[] = {&R.Line1, &R.Line2, &R.Line3, &R.Line4, &R.Line5};
    for (int I = 0; I < 5; ++I)
        if (VarName == Lines[I]) {
            Value = *Texts[I];
            return true;
        }
    if (VarName == u"IDNr")
        Value = M.Device ? QString::number(M.Device->IdentNo()) : QString();
    else if (VarName == u"Vol")
        Value = FormatFloatDot(QStringLiteral("0.00"), Volume);
    else if (VarName == u"MaxOD")
        Value = Depth(MaxOD);
    else if (VarName == u"Day")
        Value = FormatDateTime(M.DateFormat, R.StartTime);
    else if (VarName == u"AirP")
        Value = Depth(R.AirPressure);
    else if (VarName == u"ZeroP")
        Value = FormatFloatDot(QStringLiteral("0.00"), R.ZeroOffset);
    else if (VarName == u"MaxD")
        Value = Depth(R.MaxDepth);
    else if (VarName == u"Mess")
        Value = ZovMessage(R.Flags, M.German);
    else if (VarName == u"Name")
        Value = R.Person;
    else
        return false;
    // True means that Value is set. The false above leaves Value untouched, so the caller goes on
    // to the fields of its own report.
    return true;
}

} // namespace

// Looks a field up in three stages: fixed labels, values shared with the 155 report, then the
// fields whose meaning is particular to 140.
void TdmPrint::ds140GetValue(const QString& VarName, QString& Value)
{
    const P140Row& R = Row140;
    auto Depth = [this](double D) { return DepthText(*this, D); };
    // The chain stops at the first hit. A new field name must therefore not repeat one of the
    // label tables or of ZovValue, or the branches below would not be reached for it.
    if (FindLabel(ZovLabels, VarName, German, DepthUnit, Value) ||
        FindLabel(Labels140, VarName, German, DepthUnit, Value) ||
        ZovValue(*this, R, Volume140, MaxOD140, VarName, Value))
        return;
    // An unknown name ends in Value.clear(), so text the caller had in Value before is not printed
    // for it.
    if (VarName == u"StartT")
        Value = Time(R.StartTime);
    else if (VarName == u"EndT")
        Value = Time(R.EndTime);
    else if (VarName == u"StartD")
        Value = Depth(R.StartDepth);
    else if (VarName == u"EndD")
        Value = Depth(R.EndDepth);
    else
        Value.clear();
}

// Prints nominal values under _S and actual ones under _I. The inherited StartDepth and EndDepth
// serve as the nominal depths, while the inherited StartTime and EndTime are the times of the
// program and not of the sampling.
void TdmPrint::ds155GetValue(const QString& VarName, QString& Value)
{
    const P155Row& R = Row155;
    auto Depth = [this](double D) { return DepthText(*this, D); };
    // Decides which nominal values apply. In mode 2 StartT_S and RunT_S show times while StartD_S
    // and EndD_S show "-"; in mode 3 all four show "-". The actual values are printed in every
    // mode.
    const bool DepthProgram = SamplingMode == 1, TimeProgram = SamplingMode == 2;
    const QString None = QStringLiteral("-");
    // The first index is the language, 0 for English and 1 for German; the second is the sampling
    // mode less one.
    static const char* const Modes[2][3] = {{"Depth Programming", "Time Programming", "Spotsample"},
                                            {"Tiefenprogrammierung", "Zeitprogrammierung", "Punktprobe"}};
    if (FindLabel(ZovLabels, VarName, German, DepthUnit, Value) ||
        FindLabel(Labels155, VarName, German, DepthUnit, Value) ||
        ZovValue(*this, R, Volume155, MaxOD155, VarName, Value))
        return;
    if (VarName == u"SamplingMode")
        Value = SamplingModeText(SamplingMode, Modes[German ? 1 : 0]);
    else if (VarName == u"ProgStartT")
        Value = Time(R.StartTime);
    else if (VarName == u"ProgEndT")
        Value = Time(R.EndTime);
    else if (VarName == u"StartD_S")
        Value = DepthProgram ? Depth(R.StartDepth) : None;
    else if (VarName == u"StartD_I")
        Value = Depth(R.StartDepthActual);
    else if (VarName == u"EndD_S")
        Value = DepthProgram ? Depth(R.EndDepth) : None;
    else if (VarName == u"EndD_I")
        Value = Depth(R.EndDepthActual);
    else if (VarName == u"StartT_S")
        Value = TimeProgram ? Time(R.StartTimeNominal) : None;
    else if (VarName == u"StartT_I")
        Value = Time(R.StartTimeActual);
    else if (VarName == u"RunT_S")
        Value = TimeProgram ? Time(R.RuntimeNominal) : None;
    else if (VarName == u"RunT_I")
        Value = Time(R.RuntimeActual);
    else if (VarName == u"Filling")
        Value = FormatFloatDot(QStringLiteral("0"), R.Filling);
    else
        Value.clear();
}

// Unlike the other two reports this one has no label tables and ignores the language. Pressures
// are printed as stored, with one decimal and without conversion to the depth unit.
void TdmPrint::ds156GetValue(const QString& VarName, QString& Value)
{
    // Bits of R.State. The next group belongs to R.Mode, and the values overlap: 0x04 is Failed in
    // State but DepthProg in Mode, and 0x08 is Battery or TimeProg. Each constant must be tested
    // against its own byte.
    constexpr quint8 External = 0x01, Failed = 0x04, Battery = 0x08, Deactivated = 0x10;
    constexpr quint8 EarlyFlushing = 0x02, DepthProg = 0x04, TimeProg = 0x08, NoFlushing = 0x20,
                     Single = 0x40;
    const P156Row& R = Row156;
    // With external triggering the nominal fields PIn_S, TIn_S and StartTFl_S show "-", even when
    // the mode bits name a depth or time program.
    const bool Ext = R.State & External;
    // The bit says that there is no flushing, hence the negation. Without flushing the pressures
    // and times of the flushing cycle show "-" instead of the numbers in the row.
    const bool Flushing = !(R.Mode & NoFlushing);
    const QString None = QStringLiteral("-");
    auto P = [](double V) { return FormatFloatDot(QStringLiteral("0.0"), V); };
    // Same order as the sampling modes 1 to 3, as SamplingModeText expects.
    static const char* const Modes[3] = {"Depth Programming", "Time Programming", "Motion Dependent Sample"};
    static const QString Lines[] = {"Zeile1", "Zeile2", "Zeile3", "Zeile4", "Zeile5"};
    const QString* Texts[] = {&R.Line1, &R.Line2, &R.Line3, &R.Line4, &R.Line5};
    for (int I = 0; I < 5; ++I)
        if (VarName == Lines[I]) {
            Value = *Texts[I];
            return;
        }
    if (VarName == u"Ueberschr")
        Value = QStringLiteral("TOVRINDAL (TOVR)");
    else if (VarName == u"MaxOD")
        Value = FormatFloatDot(QStringLiteral("0.00"), MaxOD156);
    else if (VarName == u"IDNr")
        Value = Device ? QString::number(Device->IdentNo()) : QString();
    else if (VarName == u"Day")
        Value = FormatDateTime(QStringLiteral("mm-dd-yyyy"), R.Date);
    else if (VarName == u"SamplingMode")
        Value = SamplingModeText(SamplingMode, Modes);
    else if (VarName == u"ProgStartT")
        Value = Time(R.ProgStart);
    else if (VarName == u"ProgEndT")
        Value = Time(R.ProgEnd);
    else if (VarName == u"InjectionRatio")
        Value = P(R.InjectionRatio);
    else if (VarName == u"StartPFl_I")
        Value = Flushing ? P(R.FlushStartPressure) : None;
    else if (VarName == u"EndPFl_I")
        Value = Flushing ? P(R.FlushEndPressure) : None;
    else if (VarName == u"StartTFl_S")
        Value = (R.Mode & EarlyFlushing) && (R.Mode & TimeProg) && Flushing && !Ext
                    ? Time(R.FlushStartTimeNominal)
                    : None;
    else if (VarName == u"StartTFl_I")
        Value = Flushing ? Time(R.FlushStartTimeActual) : None;
    else if (VarName == u"EndTFl_I")
        Value = Flushing ? Time(R.FlushEndTime) : None;
    else if (VarName == u"PIn_S")
        Value = (R.Mode & DepthProg) && !Ext ? P(R.InjectionPressureNominal) : None;
    else if (VarName == u"PIn_I")
        Value = P(R.InjectionPressureActual);
    else if (VarName == u"TIn_S")
        Value = (R.Mode & TimeProg) && !Ext ? Time(R.InjectionTimeNominal) : None;
    else if (VarName == u"TIn_I")
        Value = Time(R.InjectionTimeActual);
    else if (VarName == u"MaxP")
        Value = P(R.MaxPressure);
    else if (VarName == u"Mess1") {
        // NoFlushing is looked at first and outranks Single. Mode 0x42 gives "Flushing Cycle with
        // Single Volume  |  Early Flushing Cycle", while 0x60 gives just "No Flushing Cycle".
        Value = !Flushing           ? QStringLiteral("No Flushing Cycle")
                : (R.Mode & Single) ? QStringLiteral("Flushing Cycle with Single Volume")
                                    : QStringLiteral("Flushing Cycle with Double Volume");
        if (Flushing)
            Value += (R.Mode & EarlyFlushing) ? QStringLiteral("  |  Early Flushing Cycle")
                                              : QStringLiteral("  |  No Early Flushing Cycle");
    } else if (VarName == u"Mess2") {
        // Starts the text anew; the lines below append to it, so the order of the tests is the
        // order of the printed messages.
        Value = Ext ? QStringLiteral("External Triggering  |  ") : QString();
        // The three tests are independent and each text brings its own leading blank as separator.
        // State 0x0C gives " operation failed battery discharged".
        if (R.State & Failed)
            Value += QStringLiteral(" operation failed");
        if (R.State & Battery)
            Value += QStringLiteral(" battery discharged");
        if (R.State & Deactivated)
            Value += QStringLiteral(" sampler manually deactivated");
        // External is left out of this mask because it is no failure: State 0x01 gives "External
        // Triggering  |  operation o.k.".
        if (!(R.State & (Failed | Battery | Deactivated)))
            Value += QStringLiteral("operation o.k.");
    } else if (VarName == u"Name")
        Value = R.Person;
    else
        Value.clear(); // "StartPFl_S", "EndPFl_S", "EndTFl_S" and unknown fields
}
